#pragma once

#include <qcoro/qcorotask.h>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace lorbek {

// Adresleri varsayılan tarayıcıda (ya da türünün varsayılan uygulamasında) açan eklentinin kanalı.
class UrlAciciKanali {
  public:
    static constexpr const char* kAd = "lorbek/url_acici";

    virtual ~UrlAciciKanali() = default;
    // Açıldıysa true. Yalnız http, https, mailto ve tel adresleri açılır; ötekiler false.
    virtual QCoro::Task<bool> ac(QString adres) = 0;
    // Yerel bir yolu türünün varsayılan uygulamasıyla açar: yalnız var olan klasör ya da belge
    // türündeki (belgeDosyasi) düzenli dosya; çalıştırılabilir ya da başlatıcı bir dosya asla.
    virtual QCoro::Task<bool> dosyaAc(QString yol) {
        (void)yol;
        co_return false;
    }
};

// Açılması güvenli belge türleri (uzantı, büyük-küçük harf ayırmadan): belgeler, resimler, metin
// ve tablolar. Başka dosyalar açılmaz, yalnız klasörleri.
inline bool belgeDosyasi(const QString& yol) {
    static const QStringList turler = {
        QStringLiteral("pdf"),  QStringLiteral("png"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"), QStringLiteral("webp"),
        QStringLiteral("txt"),  QStringLiteral("csv"), QStringLiteral("doc"),
        QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"),
        QStringLiteral("odt"),  QStringLiteral("ods")};
    const QString ad = QFileInfo(yol).fileName();
    const qsizetype nokta = ad.lastIndexOf(QLatin1Char('.'));
    if (nokta <= 0) return false;
    return turler.contains(ad.mid(nokta + 1).toLower());
}

}  // namespace lorbek
