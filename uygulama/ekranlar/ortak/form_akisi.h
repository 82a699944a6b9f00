#pragma once
// Giriş formlarının kaydetme akışının her formda aynı olan kısmı, bir kez:
//  - alan iletileri: doğrulama iletisi adlandırdığı alanın yanında durur (alan başına bir, altta
//    ikinci kopyası yok); alan doldurulunca, elle de taslakla da, kalkar;
//  - kayıt onayı: başarılı kayıttan sonra form, kullanıcı bir şey değiştirene dek onayı gösterir.
//    O arada gelen kaydetme isteği (çift tıkın ikincisi, ikinci Enter) boşaltılmış formu
//    doğrulamaz, yok sayılır: kaybolmuş bir kayıt gibi görünen "Tutar girin." çıkmaz.
//
//  - alan haritası: alan anahtarı → denetimi; ileti konunca denetim odak alır ve iletisiyle
//    birlikte görünür yere kaydırılır (her form aynı yoldan, kendi if zinciri olmadan).
//  - yazma hizmetinin reddi: ret ait olduğu alanı anahtarıyla taşır (YazmaSonucu::alan); alan
//    haritadaysa ileti onun yanına gider. İletinin sözüne bakılmaz.
//  - Enter: formun herhangi bir alanında (metin alanı, kapalı açılır kutu, seçili çip, onay
//    kutusu; boş ve isteğe bağlı olanlar dahil) formun kaydetme işini çalıştırır. Form tamamsa
//    kaydeder; değilse kaydetmenin kendi denetimi ilk eksik alana gider ve nedenini söyler.
//    Seçilmemiş çipte Enter çipi seçer. Enter'ı kendi işi olan alan (sonraki alana geçen,
//    aramadan seçen) onu kendisi işler; düğmeler formu kaydetmez.
//  - cari seçildikten sonra odak formun sonraki boş alanına geçer.
//
// Formun durumu her değişiklikte bildirir; akış o an alanların değerlerini okur (değer metni boşsa
// alan doldurulmamıştır). Ekran iletileri alanların altında gösterir ve alanları haritaya koyar.
//
//   akis_ = new FormAkisi(ekran, this, [this] { return FormAkisi::Degerler{
//       {kAlanTutar, tutarMetni_}, {kAlanKategori, kategoriId_ ? QString::number(*kategoriId_)
//                                                              : QString()}}; });
//   akis->alanBagla(kAlanTutar, tutar_->alan(), tutar_);     // ekran, alanları kurunca
//   enterleKaydet(form, [this] { kaydetBaslat(); });         // formun alanlarını taşıyan kap
//   if (!akis_->kaydetmeyeHazir()) co_return false;          // kaydetmenin başında
//   akis_->ileti(kAlanKategori, kKategoriSecin);             // doğrulama
//   if (!sonuc.ok && !akis_->reddiAlanaKoy(sonuc)) ...       // ret alana ait değilse çubukta
//   ... alanları temizle; akis_->kaydedildi(onayMetni); bildir();   // başarı

#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"
#include "kesinti/yazma_sonucu.h"

class QLayout;
class QWidget;

namespace lorbek {

// Formun alanında Enter formun kaydetme işini çalıştırır (yukarıdaki kural). `kap` formun
// alanlarını taşıyan widget'tır; Enter'ı kaydet düğmesi gibi düğmeler ve kendi işi olan alanlar
// almaz. Kap, cari seçicinin sonraki alanı aradığı form da olur.
void enterleKaydet(QWidget* kap, std::function<void()> kaydet);
// Alanın (ya da kutunun içindekilerin) Enter'ı kendi işidir: form onu kaydetmeye çevirmez.
void enteriKendiIsler(QWidget* alan);
// Odak, `alan`ın formunda (enterleKaydet'in kabı) ondan sonraki ilk boş alana (boş metin alanı,
// seçimsiz açılır kutu) geçer; boş alan yoksa sonraki ilk alana. Form ya da alan yoksa false.
bool sonrakiBosAlanaGec(QWidget* alan);
// Formun sekme (Tab) sırası yerleşim sırasıdır: sonradan kurulan denetimler (şerit, cari seçici,
// yeniden kurulan parçalar) sıranın sonuna değil yerlerine girer. Her yeniden kurulumdan sonra.
void sekmeSirasiYerlesimle(QLayout* duzen);

class FormAkisi : public Gozlenebilir {
    Q_OBJECT
  public:
    // Alan anahtarı → değerin metni (boş: doldurulmamış).
    using Degerler = QMap<QString, QString>;

    // ekran: duyuruların bağlamı. durum: formun durumu; her bildiriminde değerler yeniden okunur.
    FormAkisi(QWidget* ekran, Gozlenebilir* durum, std::function<Degerler()> degerler);

    // Kaydetme isteği işlenir mi: az önce kaydedilip form değişmediyse hayır.
    bool kaydetmeyeHazir() const { return !onay_.has_value(); }
    // Başarılı kayıt: onay gösterilir, alan iletileri kalkar; formun şimdiki (temizlenmiş)
    // değerleri saklanır. Bir değer değişince onay da kalkar ve form yeniden kaydeder.
    void kaydedildi(const QString& onay);
    const std::optional<QString>& onay() const { return onay_; }
    // Onay erken kalkar (yeni bir ret ya da hata satırı).
    void onayiKaldir();

    // Alanın denetimi: iletisi konunca odak alan denetim (ya da içindeki ilk odaklanabilir) ve
    // görünür yere kaydırılan kutu (denetim ve iletisi; yoksa denetim). Yeniden kurulan denetim
    // (cari seçicinin yeni kuşağı) için işlevli biçim: her gidişte o anki denetim sorulur.
    void alanBagla(const QString& alan, QWidget* denetim, QWidget* kutu = nullptr);
    void alanBagla(const QString& alan, std::function<QWidget*()> denetim,
                   std::function<QWidget*()> kutu = {});
    // Alanın denetimine gider: bir sonraki turda odak ve kaydırma. Haritada yoksa bir şey yapmaz.
    void alanaGit(const QString& alan) const;

    // Alanın doğrulama iletisi: önceki iletinin (her alanın) yerine geçer, onay kalkar, ileti
    // duyurulur ve alanın denetimine gidilir. Alan, değeri değişip dolu olunca iletisini bırakır.
    void ileti(const QString& alan, const QString& metin);
    std::optional<QString> iletisi(const QString& alan) const;
    bool iletiVar() const { return !iletiler_.isEmpty(); }
    void iletileriTemizle();
    // Yazma hizmetinin reddi bu formun bir alanına aitse (anahtarı haritada) ileti, hizmetin
    // sözüyle, o alanın yanına konur, alan görünür yere kaydırılır ve true döner; değilse hiçbir
    // şey, false (ret kaydet düğmesinin yanında gösterilir).
    bool reddiAlanaKoy(const YazmaSonucu& sonuc);
    // Ret alanının formlardaki anahtarı ("tutar", "kategori", "hesap", "cari", "ad", ...).
    static QString alanAnahtari(RetAlani alan);

    // Değerleri yeniden okur (durum bildirince kendiliğinden).
    void yenile();

  private:
    struct Ileti {
        QString metin;
        QString deger;  // iletinin konduğu andaki değer
    };

    struct Denetim {
        std::function<QWidget*()> denetim;
        std::function<QWidget*()> kutu;
    };

    QPointer<QWidget> ekran_;
    QMap<QString, Denetim> denetimler_;
    std::function<Degerler()> degerler_;
    QMap<QString, Ileti> iletiler_;
    std::optional<QString> onay_;
    Degerler kayitSonrasi_;
};

}  // namespace lorbek
