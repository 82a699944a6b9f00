#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <memory>

QT_BEGIN_NAMESPACE
class QTextToSpeech;
QT_END_NAMESPACE

namespace lorbek {

// Konuşma motorunun eklentiye gereken yüzü: gerçeği QTextToSpeech, testlerde sahte bir motor.
// Bütün çağrılar ve sinyaller arayüz iş parçacığındadır.
class KonusmaMotoru : public QObject {
    Q_OBJECT
  public:
    enum class Durum { hazir, konusuyor, hata };

    virtual Durum durum() const = 0;
    virtual QString hataMetni() const = 0;
    virtual QList<QLocale> diller() const = 0;
    virtual void dilSec(const QLocale& dil) = 0;
    virtual QLocale dil() const = 0;
    virtual void soyle(const QString& metin) = 0;
    virtual void durdur() = 0;

  signals:
    void durumDegisti(lorbek::KonusmaMotoru::Durum durum);
};

// QTextToSpeech (Linux'ta speech-dispatcher; Türkçe ses espeak-ng'den).
class QtKonusmaMotoru : public KonusmaMotoru {
    Q_OBJECT
  public:
    // Kurulu bir motor yoksa boş döner.
    static std::unique_ptr<KonusmaMotoru> kur();

    explicit QtKonusmaMotoru(const QString& motorAdi);
    ~QtKonusmaMotoru() override;

    Durum durum() const override;
    QString hataMetni() const override;
    QList<QLocale> diller() const override;
    void dilSec(const QLocale& dil) override;
    QLocale dil() const override;
    void soyle(const QString& metin) override;
    void durdur() override;

  private:
    QTextToSpeech* tts_;
};

}  // namespace lorbek
