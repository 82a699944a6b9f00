#pragma once
// Çevrimdışı girilen gider ve gelirlerin ek dosyaları: hesap klasörünün "ekler" klasöründe
// AES-256-GCM ile şifreli durur, şirket veritabanının `ek` tablosunda listelenir.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "hatalar.h"
#include "saat.h"
#include "veri/anahtar_deposu.h"

namespace lorbek {

class Veritabani;

// Kullanıcıya gösterilecek tek bir iletisi olan ek hatası.
class EkHatasi : public Hata {
  public:
    using Hata::Hata;
};

class EkDeposu : public std::enable_shared_from_this<EkDeposu> {
  public:
    // Yeni ek kimliği üreten işlev (zaman sıralı UUID metni).
    using KimlikUretici = std::function<QString()>;

    static constexpr qint64 kEnBuyukBoyut = 10485760;

    // Eşyordamları kendini canlı tutabilsin diye yalnız paylaşılan sahiplikle kurulur.
    // `kimlik` boşsa kendi zaman sıralı kimlik üreticisini kullanır.
    static std::shared_ptr<EkDeposu> yeni(std::shared_ptr<Veritabani> vt, QString klasor,
                                          AnahtarDeposu depo, Saat saat = gercekSaat,
                                          KimlikUretici kimlik = {});
    ~EkDeposu();
    EkDeposu(const EkDeposu&) = delete;
    EkDeposu& operator=(const EkDeposu&) = delete;

    const QString& klasor() const { return klasor_; }

    // Dosyayı şifreleyip yazar, satırını ekler; ek kimliğini verir. Satır yazılamazsa dosya
    // da silinir. Şifreleme ve dosyanın yazılıp eşitlenmesi iş havuzunda, satır ondan sonra
    // yazma kuyruğunda kısa bir işte (GUI beklemez, kuyruktaki satış şifrelemeyi beklemez).
    QCoro::Task<QString> kaydet(QByteArray baytlar, QString uzanti);
    // Çözülmüş baytlar; bulunamayan, kısa ya da değiştirilmiş dosya hatadır.
    QCoro::Task<QByteArray> oku(QString id);
    // Satır yoksa "Ek bulunamadı." DurumHatasi.
    QString yol(const QString& id);
    // Aşağıdakiler yazma kuyruğunda çalışır. Satırı ve dosyayı siler; satır yoksa bir şey yapmaz.
    QCoro::Task<> sil(QString id);
    // Sunucunun reddettiği eki işaretler ve dosyasını siler; satır yolunu korur.
    QCoro::Task<> reddet(QString id, QString mesaj);
    // Sunucu saatine göre 7 gün önce yüklenen ve 30 gün önce reddedilen ekleri siler.
    QCoro::Task<int> eskileriSil();

    // 64 küçük onaltılık haneli SHA-256.
    static QString ozet(const QByteArray& baytlar);

  private:
    EkDeposu(std::shared_ptr<Veritabani> vt, QString klasor, AnahtarDeposu depo, Saat saat,
             KimlikUretici kimlik);
    QCoro::Task<QByteArray> anahtarYukle();
    // Yazma kuyruğundaki işler (yazarın kilidi altında).
    static void silYazar(Veritabani& vt, const QString& id);
    static int eskileriSilYazar(Veritabani& vt);

    std::shared_ptr<Veritabani> vt_;
    QString klasor_;
    AnahtarDeposu depo_;
    Saat saat_;
    KimlikUretici kimlik_;
    QByteArray anahtar_;
};

}  // namespace lorbek
