#pragma once
// İşletme hesabının web paneline gidiş: panel adresi, etkin firmanın kısa adı ve sayfayı
// olabiliyorsa tek kullanımlık girişle açmak.

#include <qcoro/qcorotask.h>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "ag/api_istemcisi.h"
#include "kurulum/web_acma_sonucu.h"
#include "saat.h"

namespace lorbek {

class KesintiKurulumu;

// Abone adresi (boşluksuz, sondaki bütün "/" atılmış) üzerinde "/app/" + kısa ad, yol (baştaki
// bütün "/" atılmış) boş değilse ardından "/" + yol; kısa ad yoksa ya da boşsa "/app" (yol
// düşer). Makinesiz adres boş verir; adres sistemin açıcısına gideceğinden https ya da yalnız
// yerel döngüde http olmayan adres (guvenliAdres) de boş verir.
std::optional<QUrl> panelAdresi(const QString& aboneAdresi, const std::optional<QString>& slug,
                                const QString& yol);

// Hesabın etkin firmasının şirket listesindeki kısa adı; bilinmiyorsa boş.
std::optional<QString> etkinFirmaSlug(const KesintiKurulumu& kurulum);

// Paneli açar. İstemci varken, çevrimiçiyken, firma kimliği ve boş olmayan kısa ad varsa önce
// tek kullanımlık giriş adresi istenir (panel yolu baştaki "/" olmadan, en çok 8 sn; ağ bildirimi
// en çok 3 sn): geldiyse o açılır (açıldı: girisli, açılmadı: acilamadi; düz adres denenmez).
// Yoksa düz panel adresi açılır (açıldı: girisGerekebilir). Hata veren açıcı açmamış sayılır;
// hiç hata vermez.
QCoro::Task<WebAcmaSonucu> webPaneliniAc(std::optional<QString> aboneAdresi,
                                         std::optional<ApiIstemcisi> api, bool cevrimici,
                                         std::optional<qint64> firmaId, std::optional<QString> slug,
                                         UrlAcici acici, QString yol, Bekle bekle = gercekBekle);

// kurulumdanWebAc'ın seçenekleri.
struct KurulumWebAcmasi {
    // Açılacak firmanın kısa adı; yoksa etkin firmanınki.
    std::optional<QString> slug;
    // Açıcı uygulamanın kendi gömülü görünümü mü. Değilse (sistemin tarayıcısı) paylaşımlı
    // cihazda tek kullanımlık giriş istenmez: tarayıcıda bir cihaz kullanıcısının oturumu kalmasın
    // diye düz panel adresi açılır.
    bool gomulu = false;
    Bekle bekle = gercekBekle;
};

// Kurulum kökünün açık şirketinin paneli: veritabanının "abone_adresi", kökün API istemcisi,
// yazma hizmeti varken bağlantı izleyicisi çevrimiçi diyorsa çevrimiçi, kısa adın firması (kısa
// ad verilmezse etkin firma ve etkinFirmaSlug), açıcı ve yol (yoksa boş) ile webPaneliniAc.
// Hiç hata vermez.
QCoro::Task<WebAcmaSonucu> kurulumdanWebAc(std::shared_ptr<KesintiKurulumu> kurulum, UrlAcici urlAc,
                                           std::optional<QString> yol,
                                           KurulumWebAcmasi secenek = {});

}  // namespace lorbek
