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
//
// Formun durumu her değişiklikte bildirir; akış o an alanların değerlerini okur (değer metni boşsa
// alan doldurulmamıştır). Ekran iletileri alanların altında gösterir ve alanları haritaya koyar.
//
//   akis_ = new FormAkisi(ekran, this, [this] { return FormAkisi::Degerler{
//       {kAlanTutar, tutarMetni_}, {kAlanKategori, kategoriId_ ? QString::number(*kategoriId_)
//                                                              : QString()}}; });
//   akis->alanBagla(kAlanTutar, tutar_->alan(), tutar_);     // ekran, alanları kurunca
//   if (!akis_->kaydetmeyeHazir()) co_return false;          // kaydetmenin başında
//   akis_->ileti(kAlanKategori, kKategoriSecin);             // doğrulama
//   ... alanları temizle; akis_->kaydedildi(onayMetni); bildir();   // başarı

#include <QMap>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "altyapi/gozlenebilir.h"

class QWidget;

namespace lorbek {

// Yazma hizmetinin bir alana ait reddi: alanın formlardaki anahtarı ("tutar", "kategori", "hesap",
// "cari", "ad", "vkn", "telefon") ve alanın yanında gösterilecek metin. Aynı kuralın formdaki
// iletisiyle (gelir kategorisi: "Kategori seçin.") tek sözle söylenir.
struct AlanReddi {
    QString alan;
    QString metin;
};
std::optional<AlanReddi> alanReddi(const QString& ret);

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
    // Yazma hizmetinin reddi bu formun bir alanına aitse (alanReddi, alan haritada) ileti o alanın
    // yanına konur, alan görünür yere kaydırılır ve true döner; değilse hiçbir şey, false (ret
    // kaydet düğmesinin yanında gösterilir).
    bool reddiAlanaKoy(const QString& ret);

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
