#pragma once
// Sahte hizmetin eşitleme uçları: POST /sync/batch, POST /devices/transport-token,
// GET /snapshot ve POST /attachments. Gelen her isteği denetler (başlıklar, belirteçler, gövde,
// paket ve cihaz sırası, varsa kullanıcı imzası); denetimden kalan istek 4xx alır ve ihlaller()'e
// yazılır. Olay kararları (kabul, ret, erteleme, tekrar) test başına verilebilir; bir kez karar
// verilmiş olay yeniden gelirse aynı sonuç "replayed" olarak döner.
//
// Genel bozukluklar (HTTP hataları, bekletme, damlatma, kesik ve bozuk gövde, bağlantı kopması)
// SahteServis'in davranışlarıyla verilir. "İşlendi ama yanıt kayboldu" için davranış paketIsle()
// ile paketi işleyip yanıtını bozabilir.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "json.h"
#include "sahte_servis.h"

namespace lorbek::test {

class EsitlemeUclari {
  public:
    struct Karar {
        enum Tur { kabul, ret, ertele, tekrar };
        Tur tur = kabul;
        QString kod;                                // ret
        QString mesaj;                              // ret
        SiraliJson uyarilar = SiraliJson::array();  // kabul
        static Karar reddet(QString kod, QString mesaj) {
            return {ret, std::move(kod), std::move(mesaj)};
        }
        static Karar erteleme() { return {ertele, {}, {}}; }
    };
    // Yeni bir olay için karar; boş dönerse kabul. Bir olay ertelenince paketteki sonraki yeni
    // olaylar da ertelenir (sıra korunur). Kilit altında çağrılır: uçlara geri çağrı yapmamalı.
    using KararVerici = std::function<std::optional<Karar>(const SiraliJson& olay)>;
    // Yeni olayın zarfını ve yükünü denetler: sorun varsa tarifi. Sorunlu olay ihlal sayılır ve
    // "invalid_event" ile reddedilir (ör. olay_denetimi.h'deki olayDenetle).
    using OlayDenetleyici = std::function<std::optional<QString>(const SiraliJson& olay)>;
    // Paketteki her olayın sonucu verildikten sonra (yeni karar, tekrar ya da erteleme): olayın
    // zarfı ve hizmetin o olay için döndüğü sonuç nesnesi. Kilit altında çağrılır.
    using SonucBildirimi = std::function<void(const SiraliJson& olay, const SiraliJson& sonuc)>;

    // Hizmetin bildiği bir olay.
    struct Olay {
        QString clientUuid;
        qint64 deviceSeq = 0;
        QString durum;     // "accepted" ya da "rejected"
        SiraliJson sonuc;  // ilk kararın sonuç nesnesi
        SiraliJson zarf;
        int yeniKarar = 0;  // yeni olay olarak karar verilme sayısı (1 olmalı)
        int tekrar = 0;     // yeniden gelip "replayed" alma sayısı
    };
    struct Yukleme {
        QString clientUuid;
        std::optional<QString> sirket;
        QString dosyaAdi;
        QByteArray tur;
        QByteArray icerik;
        int kez = 1;
    };

    explicit EsitlemeUclari(SahteServis& servis);

    // Verilirse paket, anlık görüntü ve ek isteklerinin company_id'si bununla denetlenir.
    void setSirket(std::optional<qint64> sirket);
    void setKararVerici(KararVerici k);
    void setOlayDenetleyici(OlayDenetleyici d);
    void setSonucBildirimi(SonucBildirimi b);
    // Yeni olayın device_seq'i aynı şirketin bir öncekinin bir fazlası olmalı mı (varsayılan
    // evet). Sıra şirket başınadır (paketin company_id'si; yoksa ayrı bir sıra).
    void setArdisikSira(bool ardisik);

    // Paylaşımlı cihaz imzaları: imza metninin cihaz, şirket (boş metinse paketin company_id'si),
    // kiracı alanları ve kullanıcıların açık anahtarları. İmzası tutmayan olay
    // "invalid_signature" ile reddedilir.
    void setImzaBilgisi(QString cihazUuid, QString sirketId, QString kiraciUuid);
    void kullaniciAnahtariEkle(qint64 kullaniciId, QByteArray acikAnahtar);
    // Anlık görüntü ve taşıma belirteci yenilemesi kullanıcı belirteci ister.
    void setKullaniciGerekli(bool gerekli);

    // Belirteç hâlleri: iptal edilen cihaz her yerde 401 device_revoked alır; döndürülen belirteç
    // paketlerde 403 transport_rotated alır ve yalnız yenilemede geçerlidir.
    void cihaziIptalEt(const QString& belirtec);
    void belirteciDondur(const QString& belirtec);
    QStringList yenilenenBelirtecler() const;

    // Anlık görüntü sayfaları: her biri yanıt nesnesidir ("data", isteğe bağlı "partial_notice",
    // "server_time"...); "next_cursor", "complete" ve "server_time" yoksa eklenir. Son sayfanın
    // imleciyle gelen istek boş ve tamam bir sayfa alır; yeni sayfalar sona eklenebilir.
    void setSayfalar(const QList<SiraliJson>& sayfalar);
    void sayfaEkle(const SiraliJson& sayfa);
    // Bir sayfanın yazılmış hâli ve eksik alanları: hizmet nesneyi tutmaz, yalnız bunu. Büyük
    // aktarım ölçümleri sayfaları bir kez yazıp her yinelemede paylaşır (milyon ürünlük JSON
    // ağacı ölçülen süreçte gigabaytlarca bellek tutuyordu, gerçek istemcide öyle bir yük yok).
    struct YazilmisSayfa {
        QByteArray metin;
        bool nesne = true, imlecli = false, bitisli = false, saatli = false;
    };
    static YazilmisSayfa yaz(const SiraliJson& sayfa);
    void setYazilmisSayfalar(QList<YazilmisSayfa> sayfalar);
    static QString imlec(int sayfa);

    // Paketi işler (kararlar saklanır) ve verilecek yanıtı döner.
    Yanit paketIsle(const Istek& istek);

    // Karar sırasıyla bütün olaylar.
    QList<Olay> olaylar() const;
    std::optional<Olay> olay(const QString& clientUuid) const;
    // Gelen her paketin device_seq listesi.
    QList<QList<qint64>> paketler() const;
    QList<Yukleme> yuklemeler() const;
    // Denetimden kalan istekler.
    QStringList ihlaller() const;

  private:
    struct Durum;
    explicit EsitlemeUclari(std::shared_ptr<Durum> d);
    std::shared_ptr<Durum> d_;
};

}  // namespace lorbek::test
