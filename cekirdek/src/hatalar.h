#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <exception>

namespace lorbek {

// Modül sınırını geçen bütün hataların tabanı: kullanıcıya gösterilecek Türkçe ileti taşır.
class Hata : public std::exception {
  public:
    explicit Hata(QString mesaj);
    const QString& mesaj() const noexcept { return mesaj_; }
    const char* what() const noexcept override { return utf8_.constData(); }

  private:
    QString mesaj_;
    QByteArray utf8_;
};

// Geçersiz bağımsız değişken: adı (yoksa boş), reddedilen değer (yoksa geçersiz QVariant) ve ileti.
class ArgumanHatasi : public Hata {
  public:
    explicit ArgumanHatasi(QString mesaj);
    ArgumanHatasi(QString ad, QVariant deger, QString mesaj);
    const QString& ad() const noexcept { return ad_; }
    const QVariant& deger() const noexcept { return deger_; }

  private:
    QString ad_;
    QVariant deger_;
};

// Nesne bu işlem için uygun durumda değil (kapalı veritabanı, yeni şema sürümü, ...).
class DurumHatasi : public Hata {
  public:
    using Hata::Hata;
};

// Okunamayan biçim; sayılar için ileti "Geçersiz sayı: " + kırpılmış metindir.
class BicimHatasi : public Hata {
  public:
    using Hata::Hata;
    static BicimHatasi sayi(const QString& kirpilmisMetin);
};

}  // namespace lorbek
