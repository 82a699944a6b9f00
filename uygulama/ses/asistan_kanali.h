#pragma once
// Asistanla giriş ekranları arasındaki tek buluşma yeri (kabuk başına bir tane): bekleyen taslak,
// açık satış ekranının sepeti ve ekrandaki onay şeridinin bağlantısı. Yalnız yeni bir taslak
// dinleyicilere bildirilir; sepet ve bağlantı ekranların doğrudan yazdığı düz alanlardır.

#include <QObject>
#include <QPointer>
#include <memory>

#include "altyapi/gozlenebilir.h"
#include "ses/ses_taslagi.h"

class QWidget;

namespace lorbek {

class OnayBaglantisi;
class SepetDurumu;

class AsistanKanali : public Gozlenebilir {
    Q_OBJECT
  public:
    using Gozlenebilir::Gozlenebilir;

    // Bekleyen taslak bu olur (öncekinin yerine) ve dinleyicilere bildirilir.
    void gonder(SesTaslagiPtr taslak);
    // Bekleyen taslak T türündeyse kanaldan alınır (bildirimsiz) ve verilir; değilse boş ve taslak
    // yerinde kalır.
    template <class T>
    std::shared_ptr<const T> al() {
        auto t = std::dynamic_pointer_cast<const T>(bekleyen_);
        if (t) bekleyen_.reset();
        return t;
    }
    const SesTaslagiPtr& bekleyen() const { return bekleyen_; }

    // Satış ekranının sepeti; satış ekranı koyar, asistan okur ve değiştirir.
    SepetDurumu* sepet() const;
    void setSepet(SepetDurumu* sepet);
    // Kanaldaki sepet hâlâ verilense boşaltır (satış ekranı kanaldan ayrılırken ya da giderken).
    void sepetiBirak(const SepetDurumu* sepet);

    // Ekrandaki şeridin bağlantısı; asistan sesli yanıtı buradan iletir.
    const std::shared_ptr<OnayBaglantisi>& baglanti() const { return baglanti_; }
    void setBaglanti(std::shared_ptr<OnayBaglantisi> baglanti) { baglanti_ = std::move(baglanti); }
    // Kanalın bağlantısı verilen bağlantıysa boşaltır; değilse (daha yeni bir şerit kaydolmuşsa)
    // hiçbir şey.
    void onayKapandi(const std::shared_ptr<OnayBaglantisi>& baglanti);

  private:
    SesTaslagiPtr bekleyen_;
    QPointer<SepetDurumu> sepet_;
    std::shared_ptr<OnayBaglantisi> baglanti_;
};

// Kanalı altındaki ekranlara veren kalıtılan kapsam. Kanal değişmez; kanal giderse kapsam
// kanalsız kalır.
class AsistanKanaliKapsami : public QObject {
    Q_OBJECT
  public:
    explicit AsistanKanaliKapsami(AsistanKanali* kanal, QObject* ust = nullptr)
        : QObject(ust), kanal_(kanal) {}

    AsistanKanali* kanal() const { return kanal_.data(); }
    // Bağlamın üstündeki en yakın kapsamın kanalı; kabuk dışında boş (ekranlar taslaksız çalışır).
    static AsistanKanali* of(const QObject* baglam);

  private:
    QPointer<AsistanKanali> kanal_;
};

// Bir giriş ekranından açılan sayfa aynı kanalı görsün: bağlamın kanalı varsa sayfanın altına
// onunla yeni bir kapsam konur; yoksa sayfa olduğu gibi kalır (taslak almaz). Sayfayı döndürür.
QWidget* sesKapsamlariniTasi(const QObject* baglam, QWidget* sayfa);

}  // namespace lorbek
