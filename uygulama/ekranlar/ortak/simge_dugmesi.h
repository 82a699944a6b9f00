#pragma once

#include <QToolButton>
#include <QWidget>
#include <functional>

#include "arayuz/simgeler.h"
#include "arayuz/tema.h"

namespace lorbek {

// Simgenin rengi: temanın renk şemasından, düğme seçiliyse ona göre. Verilmezse ikincil yazı
// rengi; seçili düğmede (birincil dolgu) birincilin üzerindeki renk.
using SimgeRengi = std::function<QColor(const RenkSemasi&, bool secili)>;

// Simgesi her çizimde o anki temanın rengiyle çizilen araç düğmesi (tema sonradan değişse de).
// Simgesi 24, kendisi en az 48x48; ikisi de yazı ölçeğiyle büyür.
class SimgeDugmesi : public QToolButton {
    Q_OBJECT
  public:
    SimgeDugmesi(Simge simge, SimgeRengi renk, QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;
    // İşaretli düğmenin yazısı kalın: seçili hâl renge bakmadan da ayrılır.
    void checkStateSet() override;
    void nextCheckState() override;

  private:
    QIcon guncelSimge() const;
    void kalinligiGuncelle();

    Simge simge_;
    SimgeRengi renk_;
    mutable QColor sonRenk_;
    mutable QIcon sonSimge_;
};

// Yalnız simge gösteren, o anki temanın rengiyle çizilen kutu; boyu yazı ölçeğiyle büyür.
class SimgeEtiketi : public QWidget {
    Q_OBJECT
  public:
    SimgeEtiketi(Simge simge, int boyut, SimgeRengi renk, QWidget* ust = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    Simge simge_;
    SimgeRengi renk_;
};

}  // namespace lorbek
