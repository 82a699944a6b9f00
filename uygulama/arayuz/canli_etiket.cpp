#include "arayuz/canli_etiket.h"

#include "arayuz/erisim.h"
#include "arayuz/tema.h"

namespace lorbek {

CanliEtiket::CanliEtiket(QWidget* ust) : QLabel(ust) {
    ErisimAyari a;
    a.rol = QAccessible::StaticText;
    erisimAyarla(this, std::move(a));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setProperty("hata", false);
    hide();
}

void CanliEtiket::goster(const QString& metin, bool hata) {
    const bool degisti = metin != text() || hata != hata_;
    hata_ = hata;
    setText(metin);
    setAccessibleName(metin);
    if (property("hata").toBool() != hata) {
        setProperty("hata", hata);
        stiliYenile(this);
    }
    setVisible(!metin.isEmpty());
    if (degisti && !metin.isEmpty()) canliBolgeBildir(this);
}

}  // namespace lorbek
