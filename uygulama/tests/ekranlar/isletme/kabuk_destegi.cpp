/*
 * Builds a shell on a paired test installation and drives it on behalf of the tests. ac() pairs
 * the device, prepares companies and the assistant setting, then creates the shell and the
 * notification bar. meta(), genislik() and yenile() go through the kabuk pointer, so it has to be
 * set before they are called.
 */
#include "kabuk_destegi.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "arayuz/bildirim_cubugu.h"
#include "ekranlar/isletme/kabuk.h"
#include "ses/ses_ortami.h"

namespace lorbek::test {

KabukOrtami::KabukOrtami(QSize boyut, const Tema& tema) : KurulumluEkranOrtami(tema, boyut) {}

Kabuk* KabukOrtami::ac(const QList<FirmaUclari::Firma>& digerleri, bool asistan, bool gercekPanel) {
    eslenmisAc();
    if (paylasimli) paylasimliYap();
    if (!digerleri.isEmpty()) {
        // setFirmalar() is handed a complete list, so company 7 goes in again ahead of the extra
        // ones.
        QList<FirmaUclari::Firma> l{firma(7)};
        l += digerleri;
        firmalar.setFirmalar(l);
        bekle(kurulum->firmalariYenile());
    }
    islerBitsin();
    // Written before the shell is constructed, so its first build already finds the setting.
    if (asistan) kurulum->firmaVeritabani()->metaYaz(QStringLiteral("ses_asistani"), "1");
    KabukAyari a;
    a.kurulum = kurulum;
    a.saat = zaman->saat();
    a.urlAc = [](QUrl) -> QCoro::Task<bool> { co_return true; };
    if (asistan && gercekPanel) {
        a.asistanPaneli = &Kabuk::asistanPaneliKur;
    } else if (asistan) {
        a.asistanPaneli = [](Kabuk*, QWidget* ust) -> QWidget* {
            auto* p = new QWidget(ust);
            p->setObjectName(QStringLiteral("asistan-paneli"));
            auto* l = new QVBoxLayout(p);
            auto* metin = new QLineEdit(p);
            metin->setObjectName(QStringLiteral("asistan-metin"));
            metin->setAccessibleName(QStringLiteral("Komut"));
            l->addWidget(metin);
            return p;
        };
    }
    kabuk = new Kabuk(std::move(a));
    cubuk = new BildirimCubugu(pencere.gezgin(), zaman->bekle());
    pencere.goster(kabuk);
    yenile();
    return kabuk;
}

void KabukOrtami::meta(const QString& anahtar, const std::optional<QString>& deger) {
    kurulum->firmaVeritabani()->metaYaz(anahtar, deger);
    // metaYaz() goes straight to the database, so the shell's state is told about the change
    // separately.
    kabuk->durum()->bildir();
    yenile();
}

void KabukOrtami::genislik(int w) {
    pencere.gezgin()->resize(w, pencere.gezgin()->height());
    yenile();
}

void KabukOrtami::yenile() {
    olaylar();
    kabuk->yenileSimdi();
    olaylar();
}

}  // namespace lorbek::test
