/*
 * Speaks text in one of two ways: through the platform's text-to-speech channel or, when a screen
 * reader is in use, by announcing the text and waiting for an estimated time. The channel speaker
 * is shared and prepares itself on first use, and callers that arrive meanwhile wait for the same
 * result. Each utterance has its own completer, which the end of the request, a cancel notice, a
 * newer utterance or a stop can settle.
 */
#include "ses/seslendirme.h"

#include "altyapi/koruma.h"
#include "altyapi/tekiller.h"
#include "eklenti_kaydedici.h"
#include "kanallar/kanal_hatalari.h"
#include "kanallar/metin_okuma_kanali.h"

namespace lorbek {

// --- TtsSeslendirici -------------------------------------------------------------------

std::shared_ptr<MetinOkumaKanali> TtsSeslendirici::kayitliKanal() {
    return EklentiKaydedici::ortak().kanal<MetinOkumaKanali>();
}

std::shared_ptr<TtsSeslendirici> TtsSeslendirici::yeni(KanalKaynagi kaynak) {
    return std::shared_ptr<TtsSeslendirici>(new TtsSeslendirici(std::move(kaynak)));
}

std::shared_ptr<TtsSeslendirici> TtsSeslendirici::ortak() {
    return UygulamaTekilleri::ortak().al<TtsSeslendirici>([] { return yeni(); });
}

QCoro::Task<bool> TtsSeslendirici::hazir() {
    auto self = shared_from_this();
    if (!self->hazirlik_) {
        Tamamlayici<bool> t;
        // The completer is stored before the preparation starts, so a second caller finds it
        // instead of preparing again. The stored result, a failure included, also answers later
        // calls.
        self->hazirlik_ = t;
        hazirla(self, t);
    }
    auto t = *self->hazirlik_;
    co_return co_await t;
}

QCoro::Task<> TtsSeslendirici::hazirla(std::shared_ptr<TtsSeslendirici> self, Tamamlayici<bool> t) {
    try {
        auto kanal = self->kaynak_();
        if (!kanal) {
            t.tamamla(false);
            co_return;
        }
        // g++ 12: beklenen görevler adlı değişkenlerde (co_await'te geçici olmasın).
        auto dilVar = kanal->dilVarMi(QString::fromLatin1(kDil));
        if (!co_await dilVar) {
            t.tamamla(false);
            co_return;
        }
        auto secim = kanal->dilSec(QString::fromLatin1(kDil));
        co_await secim;
        // The channel's callback holds only a weak pointer, so registering it does not keep the
        // speaker alive.
        std::weak_ptr<TtsSeslendirici> zayif = self;
        kanal->iptalBildirimi([zayif] {
            if (auto s = zayif.lock()) s->bekleyeniBitir();
        });
        auto tamamlanma = kanal->tamamlanmayiBekle(true);
        co_await tamamlanma;
        // The channel is stored before the completer is settled, because soyle() looks it up as
        // soon as its wait for readiness ends.
        self->kanal_ = kanal;
        t.tamamla(true);
    } catch (const PlatformHatasi&) {
        t.tamamla(false);
    } catch (const EklentiYokHatasi&) {
        t.tamamla(false);
    } catch (...) {
        t.hataIle(std::current_exception());
    }
}

void TtsSeslendirici::bekleyeniBitir() {
    if (suren_ && !suren_->tamamlandi()) {
        // A copy is settled because waking the waiting soyle() may reset suren_.
        auto t = *suren_;
        t.tamamla(false);
    }
}

QCoro::Task<> TtsSeslendirici::istegiBagla(QCoro::Task<bool> istek, Tamamlayici<bool> t) {
    try {
        const bool bitti = co_await istek;
        t.tamamla(bitti);
    } catch (const PlatformHatasi&) {
        t.tamamla(false);  // söylenemedi
    } catch (const EklentiYokHatasi&) {
        t.tamamla(false);
    } catch (...) {
        korumaRaporu("seslendirme", std::current_exception());
        t.tamamla(false);
    }
}

QCoro::Task<bool> TtsSeslendirici::soyle(QString metin) {
    auto self = shared_from_this();
    auto hazirlik = self->hazir();  // g++ 12: co_await'te geçici olmasın
    if (!co_await hazirlik) co_return false;
    // The utterance still in progress is ended with false, so its caller is not left waiting once
    // suren_ is replaced.
    self->bekleyeniBitir();
    Tamamlayici<bool> t;
    const quint64 no = ++self->surenNo_;
    self->suren_ = t;
    auto unut = [&] {
        // The number protects a newer utterance from late cleanup: if number 1 wakes after number
        // 2 has stored its completer, 1 and 2 differ and suren_ is left alone.
        if (self->surenNo_ == no) self->suren_.reset();
    };
    std::optional<QCoro::Task<bool>> istek;
    try {
        auto kanal = self->kanal_.lock();
        if (!kanal) throw EklentiYokHatasi(QString::fromLatin1(MetinOkumaKanali::kAd));
        istek.emplace(kanal->konus(metin));
    } catch (const PlatformHatasi&) {
        t.tamamla(false);
        unut();
        co_return false;
    } catch (const EklentiYokHatasi&) {
        t.tamamla(false);
        unut();
        co_return false;
    }
    // The request runs as a separate task and soyle() waits on the completer instead, so a stop or
    // a cancel notice can release the caller while the channel's request is still open.
    istegiBagla(std::move(*istek), t);
    const bool sonuc = co_await t;
    unut();
    co_return sonuc;
}

QCoro::Task<> TtsSeslendirici::sus() {
    auto self = shared_from_this();
    self->bekleyeniBitir();
    try {
        auto kanal = self->kanal_.lock();
        // kanal_ is empty before preparation has succeeded or once the channel is gone; asking the
        // source lets the stop reach a channel even then.
        if (!kanal) kanal = self->kaynak_();
        if (kanal) {
            auto durma = kanal->dur();  // g++ 12: co_await'te geçici olmasın
            co_await durma;
        }
    } catch (const PlatformHatasi&) {
    } catch (const EklentiYokHatasi&) {
    }
}

// --- EkranOkuyucuSeslendirici ----------------------------------------------------------

EkranOkuyucuSeslendirici::EkranOkuyucuSeslendirici(QPointer<QWidget> gorunum,
                                                   Qt::LayoutDirection yon, Bekle bekle,
                                                   DuyuruIslevi duyur)
    : gorunum_(std::move(gorunum)), yon_(yon), bekle_(std::move(bekle)), duyur_(std::move(duyur)) {}

std::chrono::milliseconds EkranOkuyucuSeslendirici::sure(const QString& metin) {
    // For a text of 20 characters this is 65 * 20 + 500 = 1800 ms.
    return std::chrono::milliseconds(65 * metin.size() + 500);
}

QCoro::Task<bool> EkranOkuyucuSeslendirici::hazir() {
    co_return true;
}

QCoro::Task<bool> EkranOkuyucuSeslendirici::soyle(QString metin) {
    // Üyeler kopyalanır: bekleme sürerken nesne bırakılabilir.
    auto bekle = bekle_;
    // g++ 12: beklenen görevler adlı değişkenlerde (co_await'te geçici olmasın).
    auto duyuru = duyur_(gorunum_, metin, yon_);
    co_await duyuru;
    auto bekleme = bekle(sure(metin));
    co_await bekleme;
    // True means only that the announcement was completed and the estimated time has passed, not
    // that the text was heard.
    co_return true;
}

QCoro::Task<> EkranOkuyucuSeslendirici::sus() {
    co_return;
}

std::shared_ptr<Seslendirici> seslendiriciSec(const QWidget* baglam) {
    if (ekranOkuyucuAcik(baglam)) {
        // A null context can get this far, since ekranOkuyucuAcik() then asks only the platform;
        // the speaker gets no window and uses left-to-right.
        QPointer<QWidget> gorunum(baglam ? const_cast<QWidget*>(baglam)->window() : nullptr);
        return std::make_shared<EkranOkuyucuSeslendirici>(
            gorunum, baglam ? baglam->layoutDirection() : Qt::LeftToRight);
    }
    return TtsSeslendirici::ortak();
}

}  // namespace lorbek
