#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace lorbek {

class CanliEtiket;
class KesintiKurulumu;
class EtiketliDugme;
class Yenileyici;

// Yazma engelinin kaynağı: yazma hizmetinin şimdiki engeli (cihaz eşlenmemiş, kullanıcı girişi
// gerekli, ...) ya da yok. Kurulum, kurulum kapsamının yanına kapsam olarak koyar ve kurulum,
// cihaz kullanıcıları ya da yazma hizmeti bildirdikçe degisti() yayar. Yazma hizmeti yoksa
// engel de yoktur.
class YazmaEngeliKaynagi : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    virtual std::optional<QString> yazmaEngeli() const = 0;

  signals:
    void degisti();
};

// Hesabın kurulum kökünden yazma engeli: açık şirketin yazma hizmetinin engeli. Kök (şirket
// değişimi, eşleme), cihaz kullanıcıları ve o anki yazma hizmeti bildirdikçe degisti() yayar.
// Kurulum kapsamının yanında durur; kapsamın kökü değişince aynı nesne yeni köke geçer (onu
// bulmuş kaydet düğmeleri izlemeyi sürdürür). Kök yoksa engel de yoktur.
class KurulumYazmaEngeli : public YazmaEngeliKaynagi {
    Q_OBJECT
  public:
    explicit KurulumYazmaEngeli(std::shared_ptr<KesintiKurulumu> kurulum, QObject* ust = nullptr);
    std::optional<QString> yazmaEngeli() const override;

    // Başka bir köke geçer ve bildirir; aynı kökse hiçbir şey.
    void setKurulum(std::shared_ptr<KesintiKurulumu> kurulum);
    std::shared_ptr<KesintiKurulumu> kurulum() const { return kurulum_.lock(); }

  private:
    void kokuIzle();
    void hizmetiIzle();

    std::weak_ptr<KesintiKurulumu> kurulum_;
    QList<QMetaObject::Connection> kokBaglantilari_;
    QMetaObject::Connection hizmetBaglantisi_;
};

// Kaydet düğmesi: formun bütün genişliğinde dolu bir EtiketliDugme. Engel varken düğme
// etkisizdir ve engel metni 8 piksel altında hata renginde canlı bölge olarak durur
// ("yazma-engeli"); kayıt işi hiç çağrılmaz. Kayıt işi verilmezse düğme etkisizdir.
// Kaynak verilmezse gösterildiğinde üstteki YazmaEngeliKaynagi kapsamı kullanılır.
class KaydetDugmesi : public QWidget {
    Q_OBJECT
  public:
    struct Ayar {
        QString etiket;
        std::function<void()> basinca;  // yoksa etkisiz
        QWidget* icerik = nullptr;      // yoksa etiket metni
        YazmaEngeliKaynagi* kaynak = nullptr;
    };
    explicit KaydetDugmesi(Ayar ayar, QWidget* ust = nullptr);

    void setBasinca(std::function<void()> basinca);
    void setKaynak(YazmaEngeliKaynagi* kaynak);
    EtiketliDugme* dugme() const { return dugme_; }
    std::optional<QString> engel() const;

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void kaynagiBul();
    void guncelle();

    EtiketliDugme* dugme_;
    CanliEtiket* engelMetni_;
    Yenileyici* yenileyici_;
    std::function<void()> basinca_;
    QPointer<YazmaEngeliKaynagi> kaynak_;
    bool kaynakVerildi_ = false;
};

}  // namespace lorbek
