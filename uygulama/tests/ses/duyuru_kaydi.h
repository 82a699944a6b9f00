/*
 * The queue's callback appends each text to metinler and finishes at once, so tests can check what
 * was announced and in which order.
 */
#pragma once
// Süreç kuyruğunu, duyuruları kaydeden bir kuyrukla değiştirir (test süresince).

#include <QStringList>

#include "ses/duyuru_kuyrugu.h"

namespace lorbek::test {

struct DuyuruKaydi {
    QStringList metinler;
    std::shared_ptr<DuyuruKuyrugu> kuyruk;

    explicit DuyuruKaydi(ZamanlayiciKur zamanlayici = gercekZamanlayici, Saat saat = gercekSaat) {
        // The callback captures this, so the object must stay at one address while the queue can
        // call it.
        kuyruk = DuyuruKuyrugu::yeni(
            [this](QPointer<QWidget>, QString metin, Qt::LayoutDirection) -> QCoro::Task<> {
                metinler << metin;
                co_return;
            },
            std::move(zamanlayici), std::move(saat));
        DuyuruKuyrugu::ortagiDegistir(kuyruk);
    }
    ~DuyuruKaydi() { DuyuruKuyrugu::ortagiDegistir(nullptr); }
};

}  // namespace lorbek::test
