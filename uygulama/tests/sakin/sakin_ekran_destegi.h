/*
 * Builds the surroundings in which the resident screens run under test: a fake service, a secure
 * store holding a token, a virtual clock, a real session and a root navigator. A test fills the
 * service with data, shows a screen through goster, then alternates between acting and waiting
 * with bekle until the screen has caught up. Replies can be cut or held on the service side, and
 * the outcome is read from visible widgets, request counts, recorded announcements and
 * accessibility nodes. Screens use the session, so the navigator must be destroyed before it.
 */
#pragma once
// Sakin ekranlarının testleri: sahte hizmete gerçek HTTP ile konuşan gerçek sakin oturumu, kök
// gezgin (temalı pencere), duyuru kaydı ve dar kök bağlantısının sahtesi.

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <memory>

#include "../arayuz/girdi.h"
#include "../ses/duyuru_kaydi.h"
#include "ag/http_istemcisi.h"
#include "arayuz/gezgin.h"
#include "arayuz/tema.h"
#include "gorev_bekle.h"
#include "json.h"
#include "sahte_guvenli_depo.h"
#include "sahte_servis.h"
#include "sakin/sakin_kok_baglantisi.h"
#include "sakin/sakin_liste.h"
#include "sakin/sakin_oturumu.h"
#include "sakin_uclari.h"
#include "sanal_zaman.h"

namespace lorbek::test {

inline SiraliJson jsonu(const char* metin) {
    return SiraliJson::parse(metin);
}

// Ortamın hizmetinin listelediği site (4, "acme-a", "A Blok").
inline SakinFirma ornekFirma(bool hareketler = true) {
    // The id has to stay 4, because tests fill and count addresses under /firmalar/4 and the
    // constructor lists the same site.
    SakinFirma f;
    f.id = 4;
    f.slug = QStringLiteral("acme-a");
    f.ad = QStringLiteral("A Blok");
    f.hareketler = hareketler;
    return f;
}

// Kök bağlantısının sahtesi: çağrıları sayar.
class SahteKok : public SakinKokBaglantisi {
  public:
    // Filled by the test and handed out unchanged by digerHesaplar.
    QList<SakinHesapOzeti> hesaplar;
    QList<qint64> secilenler;
    int eklenen = 0;
    int cikarilan = 0;
    int yenidenGirisler = 0;

    QList<SakinHesapOzeti> digerHesaplar() const override { return hesaplar; }
    void hesapSec(qint64 id) override { secilenler.append(id); }
    void hesapEkle() override { ++eklenen; }
    void hesapCikarildi() override { ++cikarilan; }
    void yenidenGiris() override { ++yenidenGirisler; }
};

// Members are built in the order written and depend on it: uclar needs servis, depo needs
// platform, and belirtec comes from uclar. Moving one above its source would use an object that
// isn't built yet.
struct SakinEkranOrtami {
    SahteServis servis;
    SakinUclari uclar{servis};
    std::shared_ptr<SahteGuvenliDepo> platform = std::make_shared<SahteGuvenliDepo>();
    AnahtarDeposu depo{platform, QStringLiteral("h1:")};
    std::shared_ptr<SanalZaman> zaman = SanalZaman::yeni();
    SakinApi api{httpIstemcisiAc(), QUrl(servis.adres(QStringLiteral("localhost")))};
    QString belirtec = uclar.belirtecVer();
    std::unique_ptr<SakinOturumu> oturum;
    DuyuruKaydi duyurular;
    std::unique_ptr<Gezgin> gezgin = std::make_unique<Gezgin>();

    // Tema kök gösterilmeden önce bir kez uygulanır (ikinci bir stil sayfası, gösterilmemiş kökte
    // sonradan eklenen denetimlere ulaşmıyor).
    explicit SakinEkranOrtami(const Tema& tema = Tema{}) {
        // The key is the depo prefix "h1:" plus the token's name. It is written before the session
        // is created, so the session finds a stored token.
        platform->veri.insert(QStringLiteral("h1:sakin_belirtec"), belirtec);
        uclar.setFirmalar(jsonu(R"([{"id":4,"slug":"acme-a","name":"A Blok"}])"));
        oturum = std::make_unique<SakinOturumu>(servis.adres(), api, depo, zaman->bekle());
        temaUygula(gezgin.get(), tema);
        gezgin->resize(720, 900);
    }
    ~SakinEkranOrtami() {
        // Pages go first, and the events they leave behind run while the session still exists.
        // Then the session goes, and last the held replies and virtual waits are let go so nothing
        // stays pending.
        gezgin.reset();
        olaylar();
        oturum.reset();
        servis.serbestBirak();
        zaman->hepsiniBitir();
    }

    // Ekranı kök gezginde ilk sayfa olarak gösterir.
    void goster(QWidget* ekran) {
        gezgin->it(ekran);
        etkinlestir(gezgin.get());
    }
    // Returns whether the condition came true. Tests assert on it where the next step would make
    // no sense otherwise.
    bool bekle(const std::function<bool()>& kosul) { return SahteServis::bekle(kosul); }
    // Oturumu açar (saklanan siteler ve /me).
    void oturumuAc() { gorevBekle(oturum->ac()); }
    // The pattern matches every path, so each request loses its connection until agiAc. That call
    // clears all set behaviours, including ones a test added itself.
    void agiKes() { servis.herZaman(QStringLiteral(".*"), Yanit::baglantiKapat()); }
    void agiAc() { servis.davranislariTemizle(); }

    template <class T = QWidget>
    T* bul(const QString& ad) const {
        // Several pages can hold widgets of the same name. Hidden ones and those marked
        // lorbek_kaldirildi are skipped, and the first one left is returned.
        for (T* w : gezgin->findChildren<T*>(ad))
            if (w->isVisibleTo(gezgin.get()) && !w->property("lorbek_kaldirildi").toBool())
                return w;
        return nullptr;
    }
    template <class T>
    QList<T*> gorunenler() const {
        // Checks visibility only. Unlike bul, it doesn't look at the lorbek_kaldirildi mark.
        QList<T*> l;
        for (T* w : gezgin->findChildren<T*>())
            if (w->isVisibleTo(gezgin.get())) l.append(w);
        return l;
    }
    // Görünen durum satırlarının metinleri.
    QStringList durumlar() const {
        QStringList l;
        for (auto* d : gorunenler<SakinDurumSatiri>()) l << d->metin();
        return l;
    }
    int istekSayisi(const QString& yol) const {
        // Callers pass the path without the common prefix, for example /bildirim/tercih.
        return servis.istekSayisi(QStringLiteral("/api/v1/sakin") + yol);
    }
};

// Erişilebilirlik düğümünün adı.
inline QString erisimAdi(QWidget* w) {
    auto* d = QAccessible::queryAccessibleInterface(w);
    return d ? d->text(QAccessible::Name) : QString();
}

inline QAccessible::Role erisimRolu(QWidget* w) {
    auto* d = QAccessible::queryAccessibleInterface(w);
    return d ? d->role() : QAccessible::NoRole;
}

inline int erisimCocukSayisi(QWidget* w) {
    auto* d = QAccessible::queryAccessibleInterface(w);
    // -1 tells a missing accessibility node apart from a node that really has no children.
    return d ? d->childCount() : -1;
}

}  // namespace lorbek::test
