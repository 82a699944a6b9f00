/*
 * Turns a failed read into what the user sees. The two functions sort an exception into "database
 * closed" or a short piece of advice, and OkumaHatasiKutusu shows such advice with a retry button.
 * The exception's own text is not put on screen.
 */
#include "ekranlar/ortak/okuma_hatasi.h"

#include <sqlite3.h>

#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "hatalar.h"
#include "veri/baglanti.h"

namespace lorbek {

// An exception_ptr reveals its type only by being rethrown, so it is thrown and caught again here.
// A null pointer gives false. The match is on the exact message text, so changing that wording
// where it is thrown would break this test.
bool kapaliVeritabani(const std::exception_ptr& hata) {
    try {
        if (hata) std::rethrow_exception(hata);
    } catch (const DurumHatasi& h) {
        // Bağlantı kapandıktan sonraki her çağrının hatası; öbür durum hataları (okunamayan meta
        // değeri gibi) gösterilir.
        return h.mesaj() == QStringLiteral("Veritabanı kapalı.");
    } catch (...) {
    }
    return false;
}

QString okumaHatasiMetni(const std::exception_ptr& hata) {
    try {
        if (hata) std::rethrow_exception(hata);
    } catch (const SqliteHatasi& h) {
        // Başka bir bağlantı yazarken: beklemek yeter.
        if (h.birincilKod() == SQLITE_BUSY || h.birincilKod() == SQLITE_LOCKED)
            return QStringLiteral("kayıtlar şu an kullanımda, biraz sonra yeniden deneyin.");
    } catch (...) {
    }
    // Reached for a null pointer, for SQLite codes other than busy and locked, and for other
    // exception types.
    return QStringLiteral("yeniden deneyin, sürerse programı yeniden başlatın.");
}

OkumaHatasiKutusu::OkumaHatasiKutusu(const QString& ileti, std::function<void()> yenidenDene,
                                     QWidget* ust)
    : QWidget(ust) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    etiket_ = new CanliEtiket(this);
    etiket_->setObjectName(QStringLiteral("okuma-hatasi"));
    etiket_->goster(metin(ileti), true);
    l->addWidget(etiket_);
    auto* dugme =
        new EtiketliDugme(QStringLiteral("Yeniden dene"), std::move(yenidenDene), false, this);
    dugme->setObjectName(QStringLiteral("okuma-yeniden-dene"));
    l->addWidget(dugme, 0, Qt::AlignLeft);
}

QString OkumaHatasiKutusu::metin(const QString& ileti) {
    return QStringLiteral("Veriler okunamadı; ") + ileti;
}

QString OkumaHatasiKutusu::metin() const {
    return etiket_->text();
}

}  // namespace lorbek
