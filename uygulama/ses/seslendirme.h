#pragma once

#include <qcoro/qcorotask.h>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "altyapi/tamamlayici.h"
#include "saat.h"
#include "ses/ekran_okuyucu.h"

namespace lorbek {

class MetinOkumaKanali;

// Konuşan: asistanın yanıtları ve onay şeridinin özeti bununla söylenir. Kim ne zaman konuşur
// sorusu duyuru kuyruğunun konuşma kilidindedir, burada değil.
class Seslendirici {
  public:
    virtual ~Seslendirici() = default;
    // Konuşabilir mi.
    virtual QCoro::Task<bool> hazir() = 0;
    // Metin sonuna dek söylendiyse true; kesilirse ya da söylenemezse false.
    virtual QCoro::Task<bool> soyle(QString metin) = 0;
    // Hemen susar.
    virtual QCoro::Task<> sus() = 0;
};

// Türkçe metin okuma motoru üzerinde konuşan; süreçte tek paylaşılan örnek. Motor ya da Türkçe
// ses yoksa, ya da platform hatasında hazir ve soyle false verir; başka hatalar çağırana geçer.
class TtsSeslendirici : public Seslendirici, public std::enable_shared_from_this<TtsSeslendirici> {
  public:
    // Kanalı verir; eklenti yoksa EklentiYokHatasi atar. Varsayılan: eklenti kaydedicisi.
    using KanalKaynagi = std::function<std::shared_ptr<MetinOkumaKanali>()>;
    static std::shared_ptr<MetinOkumaKanali> kayitliKanal();

    static std::shared_ptr<TtsSeslendirici> yeni(KanalKaynagi kaynak = kayitliKanal);
    // Sürecin paylaşılan örneği (ilk çağrıda kurulur).
    static std::shared_ptr<TtsSeslendirici> ortak();

    static constexpr const char* kDil = "tr-TR";

    QCoro::Task<bool> hazir() override;
    QCoro::Task<bool> soyle(QString metin) override;
    QCoro::Task<> sus() override;

  private:
    explicit TtsSeslendirici(KanalKaynagi kaynak) : kaynak_(std::move(kaynak)) {}
    static QCoro::Task<> hazirla(std::shared_ptr<TtsSeslendirici> self, Tamamlayici<bool> t);
    static QCoro::Task<> istegiBagla(QCoro::Task<bool> istek, Tamamlayici<bool> t);
    // Süren söyleyişin beklemesini "bitmedi" (false) ile sonlandırır.
    void bekleyeniBitir();

    KanalKaynagi kaynak_;
    // Hazırlık başarıyla bitince; kanalın sahibi eklenti kaydedicisidir (motor kapanınca gider).
    std::weak_ptr<MetinOkumaKanali> kanal_;
    std::optional<Tamamlayici<bool>> hazirlik_;
    std::optional<Tamamlayici<bool>> suren_;
    quint64 surenNo_ = 0;
};

// Metni ekran okuyucuya duyuru olarak veren konuşan (ekran okuyucu kullananlar için ikinci bir
// ses yok). Okuma süresi gözlenemediğinden duyurudan sonra `sure` kadar bekler.
class EkranOkuyucuSeslendirici : public Seslendirici {
  public:
    EkranOkuyucuSeslendirici(QPointer<QWidget> gorunum, Qt::LayoutDirection yon,
                             Bekle bekle = gercekBekle, DuyuruIslevi duyur = ekranOkuyucuyaDuyur);

    // Karakter (UTF-16 birimi) başına 65 ms, üstüne 500 ms.
    static std::chrono::milliseconds sure(const QString& metin);

    QCoro::Task<bool> hazir() override;
    QCoro::Task<bool> soyle(QString metin) override;
    QCoro::Task<> sus() override;

  private:
    QPointer<QWidget> gorunum_;
    Qt::LayoutDirection yon_;
    Bekle bekle_;
    DuyuruIslevi duyur_;
};

// Bağlam için konuşan: ekran okuyucu açıksa yeni bir ekran okuyucu konuşanı, değilse paylaşılan
// metin okuma konuşanı. Seçim her çağrıda yeniden yapılır.
std::shared_ptr<Seslendirici> seslendiriciSec(const QWidget* baglam);

}  // namespace lorbek
