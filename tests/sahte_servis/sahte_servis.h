#pragma once
// Testlerin konuştuğu sahte hizmet: yerel döngüde, geçici bir kapıda gerçek HTTP. Yollar bir
// tabloda durur (yol); her test, yanıtlardan önce denenen davranışlarla (davranis, birKez,
// herZaman) hizmeti istediği gibi bozabilir: hata kodları, bekleyen, damlatan, yarıda kesilen
// ya da hiç yanıt vermeden kapanan bağlantılar. Gelen her istek kaydedilir.
//
// İşleyiciler HTTP iş parçacıklarında çalışır; buradaki her şey iş parçacığı güvenlidir.
//
// Uçlar konularına göre ayrı sınıflardadır (temel_uclar.h gibi): kurucu kendi durumunu bir
// shared_ptr'de tutar, yollarını yol() ile kaydeder; kimlik, dönem başlıkları ve saat burada
// ortaktır. Testler:
//   SahteServis servis;            // 127.0.0.1, geçici kapı
//   TemelUclar temel(servis);      // yoklama, eşleme, giriş, web girişi
//   servis.birKez("/api/v1/ping", Yanit::hata(503, "down", "Bakım."));
//   servis.herZaman("/api/v1/.*", Yanit::baglantiKapat());
// Qt, hiç yanıt gelmeden kapanan bağlantıdaki isteği kendiliğinden yineleyebilir: bağlantı
// koparma davranışı birKez yerine herZaman (ya da davranis) ile verilmelidir.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "json.h"
#include "zaman.h"

namespace lorbek::test {

struct Istek {
    struct Parca {
        QString ad;
        QString dosyaAdi;
        QByteArray tur;
        QByteArray icerik;
    };

    QString yontem;
    QString yol;                             // çözülmüş yol, sorgusuz
    QByteArray hedef;                        // istek satırındaki ham hedef
    QList<QPair<QString, QString>> sorgu;    // sırasıyla; form çözümlemesi ("+" boşluk olur)
    QMap<QByteArray, QByteArray> basliklar;  // adlar küçük harfle
    QByteArray govde;
    // Gövde JSON olarak okunabildiyse. Paylaşılır: kayıttaki ve işleyicideki kopyalar ağacı
    // yeniden kurmaz.
    std::shared_ptr<const SiraliJson> json;
    QList<Parca> parcalar;  // çok parçalı form
    QString esAdresi;       // istemcinin adresi ("127.0.0.1", "::1")
    QString yerelAdres;     // isteğin geldiği dinleme adresi

    std::optional<QByteArray> baslik(const QByteArray& ad) const;
    // "Authorization: Bearer x" başlığındaki x.
    std::optional<QString> belirtec() const;
    std::optional<QString> sorguDegeri(const QString& ad) const;
};

struct Yanit {
    int durum = 200;
    QList<QPair<QByteArray, QByteArray>> basliklar;
    QByteArray govde = "{}";
    QByteArray tur = "application/json";

    // Kötü davranışlar.
    bool tut = false;                // serbestBirak() (ya da durdurma) gelene dek bekletilir
    bool kapat = false;              // hiç yanıt vermeden bağlantı kapatılır
    std::optional<qsizetype> kesik;  // başlıklardan sonra gövdenin ilk n baytı, sonra kapanır
    std::chrono::milliseconds damla{0};  // gövde her aralıkta bir bayt

    // Büyük gövde (buyukGovde): bellekte tutulmadan parça parça üretilen `uretilen` baytlık
    // geçerli bir JSON nesnesi; `parcali` ise Content-Length'siz (chunked) gider. Gönderilen
    // baytlar `gonderilen`e sayılır.
    std::optional<qint64> uretilen;
    bool parcali = false;
    std::shared_ptr<std::atomic<qint64>> gonderilen;

    static Yanit json(const SiraliJson& govde, int durum = 200);
    static Yanit hata(int durum, const QString& kod, const QString& mesaj);
    static Yanit ham(int durum, QByteArray govde, QByteArray tur = "application/json");
    static Yanit baglantiKapat();
    static Yanit buyukGovde(qint64 bayt, bool parcali);

    Yanit& baslik(QByteArray ad, QByteArray deger);
    Yanit& bekletilsin();
    Yanit& kesilsin(qsizetype bayt);
    Yanit& damlatilsin(std::chrono::milliseconds aralik);
};

using Isleyici = std::function<Yanit(const Istek&)>;
// Yanıt verirse yolun işleyicisinin yerine geçer; boş dönerse sıradakine bırakır.
using Davranis = std::function<std::optional<Yanit>(const Istek&)>;

class SahteServis {
  public:
    struct Ayarlar {
        bool ipv6 = false;  // 127.0.0.1'in yanında aynı kapıda ::1'i de dinle
    };

    SahteServis();
    explicit SahteServis(Ayarlar ayarlar);
    ~SahteServis();
    SahteServis(const SahteServis&) = delete;
    SahteServis& operator=(const SahteServis&) = delete;

    int kapi() const;
    // "http://127.0.0.1:<kapı>"; makine verilirse onunla ("localhost", "[::1]").
    QString adres(const QString& makine = QStringLiteral("127.0.0.1")) const;
    bool ipv6Dinliyor() const;

    // Yol tablosu: `desen` yolun tamamıyla eşleşen düzenli ifadedir ("/api/v1/ping",
    // "/api/v1/devices/users/[0-9]+"). Aynı yöntem ve desen yeniden verilirse değiştirilir.
    void yol(const QString& yontem, const QString& desen, Isleyici isleyici);

    // Davranışlar eklenme sırasıyla, yol tablosundan önce denenir. `desen` ".*" her yol.
    // `kez` > 0 ise o kadar yanıttan sonra düşer; -1 kalıcıdır.
    void davranis(const QString& desen, Davranis d, int kez = -1);
    void birKez(const QString& desen, Yanit y);
    void herZaman(const QString& desen, Yanit y);
    void davranislariTemizle();
    // Bekletilen istekleri bırakır.
    void serbestBirak();

    QList<Istek> istekler() const;
    QList<Istek> istekler(const QString& yol) const;
    int istekSayisi(const QString& yol) const;
    void kayitlariTemizle();

    // Kimlik: geçerli cihaz ve kullanıcı belirteçleri.
    void cihazBelirteciEkle(const QString& belirtec);
    void cihazBelirteciSil(const QString& belirtec);
    void kullaniciBelirteciEkle(const QString& belirtec);
    void kullaniciBelirteciSil(const QString& belirtec);
    bool cihazBelirteciGecerli(const Istek& istek) const;
    bool kullaniciBelirteciGecerli(const Istek& istek) const;
    // İptal edilen cihazın belirteci her uçta 401 device_revoked alır.
    void cihaziIptalEt(const QString& belirtec);
    bool iptalEdildi(const QString& belirtec) const;
    // Cihaz paylaşımlı: kullanıcı yolları (anlık görüntü, şirket ekleme, cihaz kullanıcıları,
    // taşıma belirteci, web girişi) cihaz belirteciyle değil, oturumdaki kullanıcınınkiyle gelir.
    void setKullaniciGerekli(bool gerekli);
    bool kullaniciGerekli() const;
    // Uçların kimlik denetimi; geçerse boş, geçmezse verilecek yanıt. Cihaz yolu: geçerli, iptal
    // edilmemiş cihaz belirteci. Kullanıcı yolu: kullanıcı belirteci ya da (cihaz paylaşımlı
    // değilse) cihaz belirteci; paylaşımlı cihazın cihaz belirteciyle gelen istek 403
    // user_required alır ve ihlaldir.
    std::optional<Yanit> cihazKimligi(const Istek& istek) const;
    std::optional<Yanit> kullaniciYoluKimligi(const Istek& istek);

    // Hizmetin her "/api/v1" isteğinde yaptığı ortak denetimden (başlıklar, gövde türü,
    // belirteçsiz yollar) ve kimlik denetiminden kalanlar. Uç grupları kendi ihlallerini ayrıca
    // tutar; EsitlemeUclari::ihlaller() bunları da verir.
    QStringList ihlaller() const;
    void ihlalEkle(const QString& ihlal);

    // Boş değilse her yanıtla giden dönem başlıkları.
    void setSunucuDonemi(std::optional<QString> donem);
    void setVeriDonemi(std::optional<QString> donem);
    // Hizmetin saati (varsayılan gerçek saat).
    void setSaat(std::function<An()> saat);
    An saat() const;

    // İşleyicilerde (isteğin okunmuş hâlinden yanıtın hazırlanmasına dek) geçen toplam süre:
    // ölçümler hizmetin kendi payını istemcininkinden ayırabilsin diye.
    std::chrono::nanoseconds islemeSuresi() const;

    // Olay döngüsünü işleterek koşul tutana dek bekler (en çok `sure`); tuttuysa true.
    static bool bekle(const std::function<bool()>& kosul,
                      std::chrono::milliseconds sure = std::chrono::seconds{20});

  private:
    struct Ic;
    std::shared_ptr<Ic> d_;
};

}  // namespace lorbek::test
