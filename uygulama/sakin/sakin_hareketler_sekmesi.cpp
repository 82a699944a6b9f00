/*
 * Shows a resident's account movements page by page, with a filter and a choice of unit. The state
 * object loads pages and collects rows; each bildir() leads, through the Yenileyici, to kur(),
 * which builds the list's children anew from the state and settings. The filter works on rows
 * already loaded and needs no request, whereas the unit is part of the request, so changing it
 * discards the rows and starts from page one. One load runs at a time; a unit chosen meanwhile is
 * remembered and loaded when the current load ends.
 */
#include "sakin/sakin_hareketler_sekmesi.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "altyapi/koruma.h"
#include "arayuz/canli_etiket.h"
#include "arayuz/ekran.h"
#include "arayuz/erisim.h"
#include "arayuz/saran_duzen.h"
#include "arayuz/tema.h"
#include "arayuz/yenileyici.h"
#include "ekranlar/ortak/duyur.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "ekranlar/ortak/simge_dugmesi.h"
#include "hatalar.h"
#include "metin/tutar_metni.h"
#include "sakin/sakin_istegi.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_metinleri.h"
#include "sakin/sakin_ozet_sekmesi.h"

namespace lorbek {

namespace {

QString hareketTl(const QString& tutar) {
    return tlGoster(Dec(tutar));
}

QLabel* hareketMetni(const QString& m) {
    auto* l = new QLabel(m);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

SimgeEtiketi* hareketSimgesi(bool borc) {
    auto* s = new SimgeEtiketi(borc ? Simge::fis : Simge::banknot, 24,
                               [](const RenkSemasi& r, bool) { return r.birincil; });
    temayiIzle(s, [s](const Tema& t) { s->setFixedSize(t.olcu(QSize(24, 24))); });
    return s;
}

}  // namespace

// --- SakinHareketlerSekmesiDurumu ------------------------------------------------------

SakinHareketlerSekmesiDurumu::SakinHareketlerSekmesiDurumu(QWidget* ekran, SakinOturumu* oturum,
                                                           SakinFirma firma)
    : Gozlenebilir(ekran), ekran_(ekran), oturum_(oturum), firma_(std::move(firma)) {}

// A task that completes at once. It gives the list a refresh action when the firm does not show
// movements, so refreshing sends no request.
QCoro::Task<> SakinHareketlerSekmesiDurumu::bos() {
    co_return;
}

void SakinHareketlerSekmesiDurumu::bolumSec(std::optional<qint64> bolum) {
    if (bolum == seciliBolum_) return;
    seciliBolum_ = bolum;
    // Marks any load in flight as outdated. If it started with secim_ at 4 and the value is now 5,
    // its reply no longer matches and its rows are ignored.
    ++secim_;
    hareketler_.clear();
    sayfa_ = 0;
    dahaVar_ = false;
    cevrimdisi_ = false;
    bildir();
    // yukle() would return immediately here, so the wish is only noted. Several choices in a row
    // still lead to one follow-up load, which uses the last unit chosen.
    if (yukleniyor_) {
        bastanBekliyor_ = true;
        return;
    }
    korumaliBaslat("hareketler yüklemesi", yukle(true));
}

// Called on each way a load can end, after yukleniyor_ is reset; otherwise yukle() would refuse to
// start. The flag is cleared first so that the follow-up load is not repeated when it ends itself.
void SakinHareketlerSekmesiDurumu::bekleyeniBaslat() {
    if (!bastanBekliyor_) return;
    bastanBekliyor_ = false;
    korumaliBaslat("hareketler yüklemesi", yukle(true));
}

QCoro::Task<> SakinHareketlerSekmesiDurumu::yukle(bool bastan) {
    if (yukleniyor_) co_return;
    yukleniyor_ = true;
    bildir();
    const quint64 secim = secim_;
    // sayfa_ advances only when a reply is accepted. With sayfa_ at 2 the next request asks for
    // page 3, and if that fails the following attempt asks for page 3 again.
    const qint64 istenen = bastan ? 1 : sayfa_ + 1;
    auto yukleme = sakinYukle(
        ekran_, oturum_,
        [firma = firma_, bolum = seciliBolum_, istenen](SakinOturumu& o) {
            return o.hareketler(firma, bolum, istenen);
        },
        [this, bastan, secim](std::optional<SakinHareketSayfasi> cevap) {
            yukleniyor_ = false;
            // Arada başka bölüm seçildiyse satırlara dokunulmaz; seçilenin yüklemesi başlar.
            if (secim != secim_) {
                bildir();
                bekleyeniBaslat();
                return;
            }
            // Having no reply counts as offline only for a load from the start or with no rows
            // present. A failed "show more" under existing rows leaves the flag false.
            cevrimdisi_ = !cevap && (bastan || hareketler_.isEmpty());
            if (cevap) {
                // Old rows are removed only once the new first page is here, so they stay visible
                // during a refresh and survive one that fails.
                if (bastan) hareketler_.clear();
                hareketler_.append(cevap->kayitlar);
                sayfa_ = cevap->sayfa;
                dahaVar_ = cevap->dahaVar;
            }
            bildir();
            // Announced only for additional pages. The number is that of the rows received, before
            // the filter, so it can be larger than the number of rows that appear.
            if (!bastan && cevap)
                duyur(ekran_, SakinMetinleri::dahaYuklendi(cevap->kayitlar.size()));
            bekleyeniBaslat();
        },
        [this](std::exception_ptr) {
            // Başka hata: yalnız yükleme biter, satırlar kalır.
            yukleniyor_ = false;
            bildir();
            bekleyeniBaslat();
        });
    co_await yukleme;
}

// --- SakinHareketlerSekmesi ------------------------------------------------------------

SakinHareketlerSekmesi::SakinHareketlerSekmesi(Ayar ayar, QWidget* ust)
    : QWidget(ust), ayar_(std::move(ayar)) {
    durum_ = new SakinHareketlerSekmesiDurumu(this, ayar_.oturum, ayar_.firma);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (ayar_.firma.hareketler) {
        liste_ = new SakinListe([this] { return durum_->yukle(true); });
    } else {
        liste_ = new SakinListe([this] { return durum_->bos(); });
    }
    l->addWidget(liste_);
    // The state is watched before the first load starts, so that its loading and result
    // notifications lead to a redraw. The direct kur() call fills the list before any
    // notification.
    auto* yenileyici = new Yenileyici(this, [this] { kur(); });
    yenileyici->izle(durum_);
    kur();
    if (ayar_.firma.hareketler) korumaliBaslat("hareketler yüklemesi", durum_->yukle(true));
}

void SakinHareketlerSekmesi::setSuzgec(SakinHareketSuzgeci suzgec) {
    if (suzgec == ayar_.suzgec) return;
    ayar_.suzgec = suzgec;
    kur();
}

void SakinHareketlerSekmesi::setBolumler(QList<SakinBolum> bolumler) {
    // Compares ids and labels in order and skips the rebuild when nothing differs, since kur()
    // would replace the unit selector, even while in use. Testing the size first keeps the index
    // within both lists.
    bool ayni = bolumler.size() == ayar_.bolumler.size();
    for (qsizetype i = 0; ayni && i < bolumler.size(); ++i)
        ayni = bolumler[i].id == ayar_.bolumler[i].id &&
               bolumler[i].etiket == ayar_.bolumler[i].etiket;
    if (ayni) return;
    ayar_.bolumler = std::move(bolumler);
    kur();
}

void SakinHareketlerSekmesi::kur() {
    if (!ayar_.firma.hareketler) {
        liste_->setCocuklar({new SakinDurumSatiri(
            QStringLiteral("Site yönetimi hesap hareketlerini uygulamada göstermiyor."), false)});
        return;
    }
    const SakinHareketlerSekmesiDurumu& d = *durum_;
    // Read once per rebuild, so all rows are judged against the same midnight.
    const QDateTime simdi = anDateTime(ayar_.saat());
    QList<SakinHareket> suzulen;
    for (const SakinHareket& h : d.hareketler())
        if (ayar_.suzgec.uyar(h, simdi)) suzulen.append(h);

    QList<QWidget*> parcalar;
    if (ayar_.suzgec != SakinHareketSuzgeci::tumu) {
        auto* kart = new QFrame;
        kart->setObjectName(QStringLiteral("sakin-suzgec"));
        kart->setProperty("kart", true);
        auto* kl = new QVBoxLayout(kart);
        kl->setContentsMargins(16, 8, 8, 8);
        auto* yazi = new CanliEtiket;
        const QString suzgecMetni =
            QStringLiteral("Süzgeç: ") + (ayar_.suzgec == SakinHareketSuzgeci::odemeler
                                              ? QStringLiteral("Yalnız ödemeler")
                                              : QStringLiteral("Yalnız vadesi geçen borçlar"));
        yazi->setText(suzgecMetni);
        yazi->setAccessibleName(suzgecMetni);
        auto kaldir = ayar_.suzgeciKaldir;
        // Metin ve düğme kartın iki ucunda; sığmazsa (büyük yazı, dar pencere) alt alta.
        auto* satir = new SaranDuzen(8, SaranDuzen::Hiza::uclar);
        satir->addWidget(yazi);
        satir->addWidget(metinDugmesi(
            QStringLiteral("Süzgeci kaldır"),
            [kaldir] {
                if (kaldir) kaldir();
            },
            QStringLiteral("sakin-suzgeci-kaldir")));
        kl->addLayout(satir);
        // Kartın içine yerleştikten sonra: üstsüz gösterilen etiket ayrı bir pencere açıp
        // etkinliği alıyordu.
        yazi->show();
        parcalar.append(kart);
        // Süzgeç kartı canlı bölgedir: yalnız süzgeç değişince okunur, her kuruluşta değil.
        if (!(duyurulanSuzgec_ == ayar_.suzgec)) {
            duyurulanSuzgec_ = ayar_.suzgec;
            // The call is queued so that it runs after this rebuild has handed the card to the
            // list. Another rebuild may delete the label before then, hence the guarded pointer
            // and the check that it is attached.
            QPointer<CanliEtiket> p(yazi);
            QMetaObject::invokeMethod(yazi,
                                      korumali("süzgeç duyurusu",
                                               [p] {
                                                   if (p && takiliMi(p)) canliBolgeBildir(p);
                                               }),
                                      Qt::QueuedConnection);
        }
    } else {
        // Forgets the last announcement once the filter is removed, so choosing the same filter
        // again is announced again.
        duyurulanSuzgec_ = SakinHareketSuzgeci::tumu;
    }

    if (ayar_.bolumler.size() > 1) {
        auto* kutu = new QWidget;
        auto* bl = new QVBoxLayout(kutu);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(4);
        auto* etiket = new QLabel(QStringLiteral("Bölüm"));
        etiket->setProperty("ikincil", true);
        auto* secici = new QComboBox;
        secici->setObjectName(QStringLiteral("sakin-bolum-secici"));
        secici->setAccessibleName(QStringLiteral("Bölüm"));
        etiket->setBuddy(secici);
        // This entry carries no data, so its itemData() is an invalid QVariant, which the handler
        // turns into nullopt, meaning all units.
        secici->addItem(QStringLiteral("Tüm bölümler"));
        for (const SakinBolum& b : ayar_.bolumler) {
            secici->addItem(b.etiket, b.id);
            if (d.seciliBolum() == b.id) secici->setCurrentIndex(secici->count() - 1);
        }
        // activated is emitted for the user's choice and not for setCurrentIndex() above, so
        // building the selector starts no load. It also fires when the current entry is picked
        // again; bolumSec() ignores that.
        connect(secici, &QComboBox::activated, this,
                korumali("bölüm seçici", [this, secici](int i) {
                    const QVariant v = secici->itemData(i);
                    durum_->bolumSec(v.isValid() ? std::optional<qint64>(v.toLongLong())
                                                 : std::nullopt);
                }));
        bl->addWidget(etiket);
        bl->addWidget(secici);
        parcalar.append(kutu);
    }

    // Loading is tested first because cevrimdisi_ can still hold the previous outcome while a
    // retry runs. The filter's own text comes last, when neither loading nor a missing reply
    // explains the empty list.
    if (suzulen.isEmpty()) {
        if (d.yukleniyor()) {
            parcalar.append(new SakinDurumSatiri(QStringLiteral("Yükleniyor"), true));
        } else if (d.cevrimdisi()) {
            parcalar.append(new SakinDurumSatiri(sakinCevrimdisiMetni(), false));
        } else if (ayar_.suzgec == SakinHareketSuzgeci::tumu) {
            parcalar.append(new SakinDurumSatiri(QStringLiteral("Hareket yok."), false));
        } else {
            parcalar.append(
                new SakinDurumSatiri(QStringLiteral("Bu süzgece uyan hareket yok."), false));
        }
    }
    for (const SakinHareket& h : suzulen) parcalar.append(new HareketSatiri(h));

    // Offered even when the filter hides every loaded row, since a later page may contain matching
    // ones.
    if (d.dahaVar()) {
        auto* daha = new EtiketliDugme(QStringLiteral("Daha fazla göster"), {}, false);
        daha->setObjectName(QStringLiteral("sakin-daha-fazla"));
        // During a load the button has no action; the rebuild at the end of the load creates a new
        // one that has it.
        if (!d.yukleniyor())
            daha->setBasinca(
                [this] { korumaliBaslat("hareketler yüklemesi", durum_->yukle(false)); });
        parcalar.append(daha);
    }
    liste_->setCocuklar(parcalar);
}

// --- HareketSatiri ---------------------------------------------------------------------

HareketSatiri::HareketSatiri(const SakinHareket& h, QWidget* ust) : DokunulanKutu(true, ust) {
    setObjectName(QStringLiteral("sakin-hareket-") + h.uuid);
    auto* yatay = new QHBoxLayout(this);
    yatay->setContentsMargins(16, 12, 16, 12);
    yatay->setSpacing(16);
    yatay->addWidget(hareketSimgesi(h.borc), 0, Qt::AlignTop);

    auto* dikey = new QVBoxLayout;
    dikey->setSpacing(2);
    auto* baslik = hareketMetni(h.borc ? h.baslik : QStringLiteral("Ödeme"));
    QFont f = baslik->font();
    f.setWeight(QFont::DemiBold);
    baslik->setFont(f);
    dikey->addWidget(baslik);
    // The amount is created twice, here inside the column and again at the right edge. The theme
    // callback below shows exactly one of them.
    icTutar_ = hareketMetni(hareketTl(h.tutar));
    icTutar_->setObjectName(QStringLiteral("sakin-hareket-tutar-ic"));
    icTutar_->setProperty("baslik", 3);
    dikey->addWidget(icTutar_);
    QString tarih = tarihEkran(h.tarih);
    if (h.bolumEtiketi) tarih += QStringLiteral(" · ") + *h.bolumEtiketi;
    auto* tarihSatiri = hareketMetni(tarih);
    tarihSatiri->setProperty("ikincil", true);
    dikey->addWidget(tarihSatiri);
    if (h.vade) {
        auto* vade = hareketMetni(QStringLiteral("Vade: ") + tarihEkran(h.vade));
        vade->setProperty("ikincil", true);
        dikey->addWidget(vade);
    }
    std::optional<QString> durum;
    // For a debt, a given status label wins over the amounts. Without one, an acik of 250 gives
    // "Kalan: " with the amount, while zero or no value gives "Ödendi". A payment without a
    // receipt number gets no status line.
    if (h.borc) {
        if (h.durumEtiketi) {
            durum = *h.durumEtiketi;
        } else if (h.acik && tutarPozitif(*h.acik)) {
            durum = QStringLiteral("Kalan: ") + hareketTl(*h.acik);
        } else {
            durum = QStringLiteral("Ödendi");
        }
    } else if (h.makbuzNo) {
        durum = QStringLiteral("Makbuz ") + *h.makbuzNo;
    }
    if (durum) {
        auto* d = hareketMetni(*durum);
        d->setObjectName(QStringLiteral("sakin-hareket-durum"));
        d->setProperty("ikincil", true);
        dikey->addWidget(d);
    }
    yatay->addLayout(dikey, 1);
    sagTutar_ = new QLabel(hareketTl(h.tutar));
    sagTutar_->setObjectName(QStringLiteral("sakin-hareket-tutar"));
    sagTutar_->setTextFormat(Qt::PlainText);
    sagTutar_->setProperty("baslik", 3);
    yatay->addWidget(sagTutar_, 0, Qt::AlignTop);

    // 10 puntoluk yazı 15 puntoyu geçiyorsa (ölçek 150 %'ün üstünde) tutar sütunun içine iner.
    // Ödeme (gelen para) her yerde olduğu gibi alacak renginde.
    const bool alacak = !h.borc;
    temayiIzle(this, [this, alacak](const Tema& t) {
        // Rounding to whole percent keeps tiny floating-point differences from tipping the limit:
        // 1.5 and 1.504 both give 150 and stay at the right, 1.51 gives 151 and moves the amount
        // inside.
        const bool buyuk = std::lround(t.yaziOlcegi * 100) > 150;
        icTutar_->setVisible(buyuk);
        sagTutar_->setVisible(!buyuk);
        // Set within the theme callback so that the colour follows the current scheme. Debts get
        // no style sheet here and keep the ordinary heading colour.
        if (alacak) {
            const QString renk = QStringLiteral("color: %1;").arg(qssRenk(t.sema.basari));
            icTutar_->setStyleSheet(renk);
            sagTutar_->setStyleSheet(renk);
        }
    });
    setSesli(h.okunus());
}

}  // namespace lorbek
