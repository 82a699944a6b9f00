/*
 * Puts a payment screen into a shown window backed by a company built from the apartment snapshot,
 * and offers helpers that press, type and save. Members are built in declaration order, so the
 * company exists before the window that refers to it. The action helpers drain events before
 * returning, so checks can follow at once.
 */
#pragma once
// Aidat tahsilatı testlerinin ortamı: site görüntüsüyle inmiş şirket, duyuru kaydı ve kurulum
// kapsamlı pencerede bir tahsilat ekranı.

#include <QLineEdit>

#include "../../arayuz/girdi.h"
#include "../../ses/duyuru_kaydi.h"
#include "../alan_iletisi_destegi.h"
#include "../sirket_ortami_destegi.h"
#include "ekranlar/aidat/aidat_tahsilat_ekrani.h"
#include "gorev_bekle.h"
#include "ornek_goruntuler.h"
#include "utf8_metin.h"

namespace lorbek::test {

struct TahsilatOrtami {
    SirketOrtami sirket{7, QStringLiteral("apartman"), {apartmanGoruntusu()}};
    DuyuruKaydi duyurular;
    SirketPenceresi pencere{sirket};
    AidatTahsilatEkrani* ekran = nullptr;

    explicit TahsilatOrtami(std::optional<std::int64_t> bolum = std::nullopt) {
        ekran = new AidatTahsilatEkrani(bolum, nullptr, sirket.saat());
        pencere.ekle(ekran);
        pencere.goster();
    }
    QWidget* kok() const { return pencere.pencere(); }
    AidatTahsilatEkraniDurumu& durum() const { return *ekran->durum(); }
    // The ASSERT checks leave only this helper; the calling test carries on after a failed press.
    void bas(const QString& ad) {
        auto* d = bul(kok(), ad);
        ASSERT_NE(d, nullptr) << ad.toStdString();
        ASSERT_TRUE(d->isEnabled()) << ad.toStdString();
        tikla(d);
        olaylar();
    }
    QLineEdit* tutarAlani() const { return bul<QLineEdit>(kok(), QStringLiteral("aidat-tutar")); }
    void tutarYaz(const QString& m) {
        tutarAlani()->setText(m);
        olaylar();
    }
    void kaydet() {
        // Starts the save directly, without the button, and waits for it to finish.
        gorevBekle(ekran->kaydet());
        olaylar();
    }
    qint64 giden() const { return sirket.satirSayisi(QStringLiteral("giden")); }
};

}  // namespace lorbek::test
