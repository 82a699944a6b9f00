#pragma once
// Liste satırı: başta simge, başlık ve altında isteğe bağlı alt satır, sonda isteğe bağlı metin ve
// simge. Ekran okuyucuya tek düğümdür (iç metinler gizli); dokunma işi verilirse bir düğmedir.

#include <QString>
#include <functional>
#include <optional>

#include "arayuz/simgeler.h"
#include "sakin/sakin_kart.h"

class QLabel;

namespace lorbek {

class SakinListeSatiri : public DokunulanKutu {
    Q_OBJECT
  public:
    struct Ayar {
        QString anahtar;
        std::optional<Simge> simge;
        QString baslik;
        std::optional<QString> altBaslik;
        std::optional<QString> sonMetin;  // sağdaki metin (tutar)
        std::optional<Simge> sonSimge;    // en sondaki simge (ok, dışarıda açılır)
        QString sesli;
        std::function<void()> dokununca;
        bool kalinBaslik = false;
        bool kart = false;  // kart zemininde
        int enAzYukseklik = 56;
    };
    explicit SakinListeSatiri(Ayar ayar, QWidget* ust = nullptr);
    const Ayar& ayar() const { return ayar_; }

  private:
    Ayar ayar_;
};

}  // namespace lorbek
