/*
 * Builds a scrollable result view once from its settings and afterwards refreshes only the print
 * row. Printing writes its progress into a small observable state object, and each notification
 * leads to one refresh method that derives the row's texts, button label and enabled state from
 * it. The first showing may start printing by itself and the button starts the same coroutine by
 * hand; the busy flag in the state keeps two runs from overlapping.
 */
#include "ekranlar/satis/satis_sonucu.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/odak.h"
#include "arayuz/tema.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/form_govdesi.h"
#include "ekranlar/ortak/kaydirma_alani.h"
#include "ekranlar/ortak/rakam_etiketi.h"
#include "ekranlar/satis/satis_simgeleri.h"
#include "hatalar.h"
#include "metin/tutar_metni.h"

namespace lorbek {

const QString kYaziciHatasiSatisiEtkilemez =
    QStringLiteral("Satış kaydedildi; yazıcı hatası satışı etkilemez.");

namespace {

const QString kFisYazdirildi = QStringLiteral("Fiş yazdırıldı.");

QLabel* sonucSatiri(const QString& metin, const QString& okunus, const QString& anahtar) {
    auto* l = new QLabel(metin);
    // Plain text keeps characters such as < in a value from being read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter);
    if (!anahtar.isEmpty()) l->setObjectName(anahtar);
    ErisimAyari a;
    a.rol = QAccessible::StaticText;
    erisimAyarla(l, std::move(a));
    l->setAccessibleName(okunus);
    return l;
}

// Geçici numara ("K-A7-000005") satır sonunda tirede bölünmez: tirenin ardına sözcük
// birleştirici (U+2060, görünmez) konur. Ekran okuyucu numarayı düz okur.
QString kirilmazNumara(QString no) {
    // For display only: K-A7-000005 gains two invisible characters here and no longer equals the
    // stored number, so the spoken text is built from the original.
    no.replace(QLatin1Char('-'), QStringLiteral("-\u2060"));
    return no;
}

// Kasiyerin yüksek sesle okuduğu rakam (toplam, para üstü): ödeme sayfasının çubuğundaki
// rakamlar kadar büyük, kalın; rakamı satır sonunda bölünmez, kaydırmadan görünür.
QLabel* sonucRakami(const QString& metin, const QString& okunus, const QString& anahtar) {
    auto* l = new RakamEtiketi;
    l->setRakam(metin, okunus);
    l->setAlignment(Qt::AlignHCenter);
    l->setObjectName(anahtar);
    l->setProperty("kalinBuyuk", 2);
    l->setProperty("tutarGorunur", true);
    ErisimAyari a;
    a.rol = QAccessible::StaticText;
    erisimAyarla(l, std::move(a));
    l->setAccessibleName(okunus);
    return l;
}

// Blank text and text that raises BicimHatasi both give false, so after a true result the caller
// can parse the same text again without a format error.
bool sifirdanBuyuk(const QString& tutar) {
    if (tutar.trimmed().isEmpty()) return false;
    try {
        return Dec(tutar).isPositive();
    } catch (const BicimHatasi&) {
        return false;
    }
}

}  // namespace

SatisSonucu::SatisSonucu(Ayar ayar, QWidget* ust) : QWidget(ust), ayar_(std::move(ayar)) {
    setObjectName(QStringLiteral("satis-sonucu"));
    // Parented to the view and destroyed with it, which is why the print coroutine holds it
    // through a QPointer.
    durum_ = new SatisSonucuDurumu(this);

    auto* icerik = new QWidget;
    auto* l = new QVBoxLayout(icerik);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(new SatisSimgeEtiketi(SatisSimgesi::onayDaire, 48,
                                       [](const RenkSemasi& s) { return s.birincil; }),
                 0, Qt::AlignHCenter);
    auto* baslik = new CanliEtiket;
    baslik->setObjectName(QStringLiteral("sonuc-baslik"));
    baslik->setAlignment(Qt::AlignHCenter);
    baslikYap(baslik, 1);
    l->addWidget(baslik);
    // Yerleşime girmeden gösterilen etiket ayrı bir pencere olarak açılıp uygulamanın penceresinden
    // etkinliği alıyordu; "Yeni satış" odakta kalsa da halkası çizilmiyor, Enter çalışmıyordu.
    baslik->goster(QStringLiteral("Satış kaydedildi"));
    if (ayar_.geciciNo) {
        const QString m = QStringLiteral("Geçici numara: ");
        l->addWidget(sonucSatiri(m + kirilmazNumara(*ayar_.geciciNo), m + *ayar_.geciciNo,
                                 QStringLiteral("sonuc-no")));
    }
    Dec toplam;
    // A total that cannot be parsed leaves the default-constructed value, so the view still opens
    // and confirms the sale.
    try {
        toplam = Dec(ayar_.toplam);
    } catch (const BicimHatasi&) {
    }
    l->addWidget(sonucRakami(QStringLiteral("Toplam: ") + tlGoster(toplam),
                             QStringLiteral("Toplam ") + tutarOkunusVeyaGosterim(toplam),
                             QStringLiteral("sonuc-toplam")));
    if (sifirdanBuyuk(ayar_.paraUstu)) {
        const Dec ustu(ayar_.paraUstu);
        l->addWidget(sonucRakami(QStringLiteral("Para üstü: ") + tlGoster(ustu),
                                 QStringLiteral("Para üstü ") + tutarOkunusVeyaGosterim(ustu),
                                 QStringLiteral("sonuc-para-ustu")));
    }

    // The messages and the button share one widget, so guncelle() can hide them together when
    // printing is not possible.
    yazdirmaSatiri_ = new QWidget;
    yazdirmaSatiri_->setObjectName(QStringLiteral("yazdirma-satiri"));
    auto* yl = new QVBoxLayout(yazdirmaSatiri_);
    yl->setContentsMargins(0, 16, 0, 0);
    yl->setSpacing(8);
    tamam_ = new CanliEtiket;
    tamam_->setObjectName(QStringLiteral("yazdir-tamam"));
    tamam_->setAlignment(Qt::AlignHCenter);
    yl->addWidget(tamam_);
    hata_ = new CanliEtiket;
    hata_->setObjectName(QStringLiteral("yazdir-hata"));
    hata_->setAlignment(Qt::AlignHCenter);
    yl->addWidget(hata_);
    // Both button callbacks check this pointer first, so a call that arrives after the view is
    // destroyed does nothing.
    QPointer<SatisSonucu> self(this);
    yazdir_ = new EtiketliDugme(
        QStringLiteral("Yazdır"),
        [self] {
            if (self) korumaliBaslat("fiş yazdırma", self->yazdir());
        },
        false);
    yazdir_->setObjectName(QStringLiteral("yazdir"));
    yl->addWidget(yazdir_, 0, Qt::AlignHCenter);
    l->addWidget(yazdirmaSatiri_);
    l->addSpacing(24);

    yeni_ = new EtiketliDugme({QStringLiteral("Yeni satış"),
                               [self] {
                                   if (self && self->ayar_.yeniSatis) self->ayar_.yeniSatis();
                               },
                               nullptr, true, true, false});
    yeni_->setObjectName(QStringLiteral("yeni-satis"));
    // Odaktaki "Yeni satış"ta Enter de boşluk gibi basar (düğme diyalogda değil: Qt kendiliğinden
    // yalnız boşluğu tanır).
    yeni_->setAutoDefault(true);
    // Görünüm gelince odak "Yeni satış"ta: Enter yeni satışa döner.
    ilkOdakYap(yeni_);
    l->addWidget(yeni_, 0, Qt::AlignHCenter);
    l->addStretch(1);

    auto* kaydirma = kaydirmaAlani();
    kaydirma->viewport()->setAutoFillBackground(false);
    auto* govde = new FormGovdesi(icerik);
    kaydirma->setWidget(govde);
    // QScrollArea::setWidget() turns this property on for the widget it receives, so it has to be
    // switched off after that call, not before.
    govde->setAutoFillBackground(false);
    auto* kok = new QVBoxLayout(this);
    kok->setSpacing(0);
    temayiIzle(this, [kok](const Tema& t) {
        const int m = t.olcu(24);
        kok->setContentsMargins(m, m, m, m);
    });
    kok->setContentsMargins(24, 24, 24, 24);
    kok->addWidget(kaydirma);

    // Registered and first run at the end, because guncelle() uses the labels and the print button
    // created above. The direct call sets the starting state, as no notification has been sent
    // yet.
    durum_->dinle(this, [this] { guncelle(); });
    guncelle();
}

bool SatisSonucu::yazdirilabilir() {
    // Checked first: without a client id the printer setting is not read at all.
    if (!ayar_.clientUuid) return false;
    return koruDegerle("yazıcı ayarı", false, [this] { return ayar_.yazdirma.yaziciVar(); });
}

void SatisSonucu::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    koru("satış sonucu", [this] {
        guncelle();
        if (otomatikBasladi_) return;
        // Set before the printer is checked, so if printing is not possible at the first showing,
        // a later showing does not start it either; the button then remains the way to print.
        otomatikBasladi_ = true;
        // Otomatik yazdırma görünüm başına bir kez, ilk gösterilişte.
        if (yazdirilabilir() && ayar_.yazdirma.ayar().otomatik()) {
            korumaliBaslat("otomatik fiş yazdırma", yazdir());
        }
    });
}

QCoro::Task<> SatisSonucu::yazdir() {
    // There is no suspension point between this check and setting the flag, so a second press
    // during a run returns here and cannot start another print.
    if (durum_->yazdiriliyor) co_return;
    durum_->yazdiriliyor = true;
    durum_->yazdirmaHatasi.reset();
    // Refreshes the row before the wait: the button is disabled and an earlier error disappears.
    durum_->bildir();
    EkranBekcisi bekci(this);
    QPointer<SatisSonucuDurumu> durum = durum_;
    // Hizmet kopyası görevde yaşar: görünüm giderse de yazdırma güvenle biter.
    YazdirmaServisi hizmet = ayar_.yazdirma;
    auto is = hizmet.yazdir(ayar_.clientUuid.value_or(QString()));
    const YazdirmaSonucu sonuc = co_await is;
    // The view may have been destroyed during the wait. Until this check passes only locals of the
    // coroutine may be used, not members.
    if (bekci.gitti() || !durum) co_return;
    durum->yazdiriliyor = false;
    durum->yazdirildi = sonuc.basarili;
    durum->yazdirmaHatasi = sonuc.basarili ? std::nullopt : sonuc.mesaj;
    // A failure without a message is stored as an empty error, because guncelle() recognises
    // failure by the optional having a value, not by its text. The fixed sentence about the sale
    // is then still shown.
    if (!sonuc.basarili && !durum->yazdirmaHatasi) durum->yazdirmaHatasi = QString();
    durum->bildir();
    duyur(this, sonuc.basarili ? kFisYazdirildi
                               : durum->yazdirmaHatasi.value_or(QString()) + QLatin1Char(' ') +
                                     kYaziciHatasiSatisiEtkilemez);
}

void SatisSonucu::guncelle() {
    const bool yazdirilir = yazdirilabilir();
    yazdirmaSatiri_->setVisible(yazdirilir);
    // The labels keep their old texts while the row is hidden; the next refresh with a usable
    // printer brings them up to date.
    if (!yazdirilir) return;
    const auto& d = *durum_;
    // An error takes precedence over the success line. After a failed run yazdirildi is false and
    // a retry clears the error, so both lines stay empty until the new result arrives.
    tamam_->goster(!d.yazdirmaHatasi && d.yazdirildi ? kFisYazdirildi : QString());
    hata_->goster(d.yazdirmaHatasi
                      ? *d.yazdirmaHatasi + QLatin1Char(' ') + kYaziciHatasiSatisiEtkilemez
                      : QString(),
                  true);
    yazdir_->setEtiket(d.yazdirmaHatasi ? QStringLiteral("Yeniden dene")
                                        : QStringLiteral("Yazdır"));
    // Enabled again by the notification that yazdir() sends once the result is in, after success
    // and failure alike.
    yazdir_->setEnabled(!d.yazdiriliyor);
}

}  // namespace lorbek
