/*
 * Builds the script that lets a panel page talk to the application through the bridge object. One
 * part reports user activity; the other, when switched on, catches clicks on download links with
 * blob: or data: addresses. A caught link goes through yakala to blobGonder, directly if the blob
 * is still remembered and otherwise by way of fetch. FileReader then yields a data URL, and the
 * text after its comma travels as veri in "lorbek_indir". Failures in fetching or reading go out
 * as "lorbek_indir_hata" with the file name known so far.
 */
#include "masaustu/web_betigi.h"

#include "kanallar/web_gorunumu_kanali.h"

namespace lorbek {

namespace {

// %1: köprü nesnesinin adı, %2: true/false.
constexpr const char* kBetik = R"JS((function (indirmeleriYakala) {
  'use strict';
  if (window.__lorbek) return;
  window.__lorbek = true;

  // Köprü her çağrıda yeniden aranır; yoksa ya da çağrı bozulursa sessizce geçilir.
  function cagir(ad, argumanlar) {
    try {
      var kopru = window.%1;
      if (!kopru || typeof kopru.cagir !== 'function') return;
      kopru.cagir.apply(kopru, [ad].concat(argumanlar || []));
    } catch (e) {}
  }

  // Etkinlik: en çok 20 sn'de bir bildirim; dinleyiciler kaydırmayı ve yazmayı bekletmez.
  var sonBildirim = 0;
  function etkinlik() {
    var simdi = Date.now();
    if (simdi >= sonBildirim && simdi - sonBildirim < 20000) return;
    sonBildirim = simdi;
    cagir('lorbek_etkinlik', []);
  }
  ['pointerdown', 'keydown', 'wheel', 'touchstart'].forEach(function (olay) {
    document.addEventListener(olay, etkinlik, { capture: true, passive: true });
  });

  if (!indirmeleriYakala) return;

  // Oluşturulan blob adresleri 120 sn hatırlanır.
  var bloblar = {};
  var asilAdresOlustur = URL.createObjectURL;
  URL.createObjectURL = function (nesne) {
    var adres = asilAdresOlustur.apply(this, arguments);
    try {
      if (typeof Blob !== 'undefined' && nesne instanceof Blob) {
        bloblar[adres] = nesne;
        setTimeout(function () { delete bloblar[adres]; }, 120000);
      }
    } catch (e) {}
    return adres;
  };

  function hataBildir(ad) {
    cagir('lorbek_indir_hata', [ad || '']);
  }

  function blobGonder(blob, ad) {
    try {
      var okuyucu = new FileReader();
      okuyucu.onload = function () {
        var metin = String(okuyucu.result || '');
        var virgul = metin.indexOf(',');
        cagir('lorbek_indir', [{
          ad: ad || '',
          tur: blob.type || '',
          veri: virgul >= 0 ? metin.slice(virgul + 1) : ''
        }]);
      };
      okuyucu.onerror = function () { hataBildir(ad); };
      okuyucu.readAsDataURL(blob);
    } catch (e) {
      hataBildir(ad);
    }
  }

  function basliktakiAd(baslik) {
    if (!baslik) return '';
    var ham = '';
    var m = /filename\*\s*=\s*UTF-8''([^;]*)/i.exec(baslik);
    if (m) {
      ham = m[1];
    } else {
      m = /filename\s*=\s*"?([^";]*)/i.exec(baslik);
      if (m) ham = m[1];
    }
    ham = ham.trim();
    try {
      return decodeURIComponent(ham);
    } catch (e) {
      return ham;
    }
  }

  window.__lorbekIndir = function (adres, ad) {
    try {
      fetch(adres, { credentials: 'same-origin' }).then(function (yanit) {
        if (!yanit.ok) throw new Error('indirilemedi');
        if (!ad) ad = basliktakiAd(yanit.headers.get('Content-Disposition'));
        return yanit.blob();
      }).then(function (blob) {
        blobGonder(blob, ad);
      }).catch(function () {
        hataBildir(ad);
      });
    } catch (e) {
      hataBildir(ad);
    }
  };

  // İndirme bağlantısı yakalanırsa true.
  function yakala(baglanti) {
    try {
      if (!baglanti || !baglanti.hasAttribute || !baglanti.hasAttribute('download')) return false;
      var adres = String(baglanti.href || '');
      var ad = baglanti.getAttribute('download') || '';
      if (adres.indexOf('blob:') === 0) {
        if (bloblar[adres]) blobGonder(bloblar[adres], ad);
        else window.__lorbekIndir(adres, ad);
        return true;
      }
      if (adres.indexOf('data:') === 0) {
        window.__lorbekIndir(adres, ad);
        return true;
      }
    } catch (e) {}
    return false;
  }

  var asilTikla = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (yakala(this)) return;
    return asilTikla.apply(this, arguments);
  };

  document.addEventListener('click', function (olay) {
    try {
      var hedef = olay.target;
      if (hedef && hedef.nodeType !== 1) hedef = hedef.parentElement;
      var baglanti = hedef && hedef.closest ? hedef.closest('a[download]') : null;
      if (baglanti && yakala(baglanti)) olay.preventDefault();
    } catch (e) {}
  }, true);
})(%2);
)JS";

}  // namespace

// The script marks the window with __lorbek and a second run there returns at once, so the value
// of the first run holds until a new document loads. With false, the script stops before it
// replaces URL.createObjectURL and the anchor's click, and the page keeps the browser's own
// functions. With true, a scripted click on a caught link returns before the real click, so the
// document listener does not send the same file twice.
QString webBetigi(bool indirmeleriYakala) {
    // Both values go in with one arg call, so text put in for the first marker is not searched for
    // the second. Any percent sign followed by a digit in the script counts as a marker: a
    // remainder written as n%2 would become ntrue or nfalse. UTF-8 decoding is needed for the
    // Turkish letters in the script.
    return QString::fromUtf8(kBetik).arg(
        QLatin1String(WebGorunumu::kKopruNesnesi),
        indirmeleriYakala ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace lorbek
