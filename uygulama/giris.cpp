// app kitaplığının motorun çağırdığı girişi. Uygulamanın ekranları henüz yok: giriş yalnız bir
// başlık ve durumu söyleyen bir satır gösterir.
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "uygulama_girisi.h"

extern "C" LORBEK_GIRIS_DISARI int lorbek_uygulama_giris(const LorbekGirisBaglami* baglam) {
    if (!baglam || baglam->surum != LORBEK_GIRIS_SURUMU || !baglam->kokKur) return 1;

    auto* kok = new QWidget;
    kok->setObjectName(QStringLiteral("kok"));
    auto* duzen = new QVBoxLayout(kok);
    duzen->addStretch();
    auto* baslik = new QLabel(QStringLiteral("lorbek"));
    QFont yazi = baslik->font();
    yazi.setPointSizeF(yazi.pointSizeF() * 2.5);
    yazi.setBold(true);
    baslik->setFont(yazi);
    baslik->setAlignment(Qt::AlignCenter);
    baslik->setAccessibleName(QStringLiteral("lorbek"));
    duzen->addWidget(baslik);
    auto* satir = new QLabel(QStringLiteral("Uygulama ekranları henüz hazır değil."));
    satir->setAlignment(Qt::AlignCenter);
    duzen->addWidget(satir);
    duzen->addStretch();

    baglam->kokKur(baglam->motor, kok);
    return 0;
}
