// Testlerin uygulama kitaplığı: gördüğünü ortamdaki LORBEK_TEST_CIKTI dosyasına satır satır yazar,
// LORBEK_TEST_DAVRANIS ile başka türlü davranır.
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <stdexcept>

#include "eklenti_kaydedici.h"
#include "uygulama_girisi.h"

namespace {

// The file is opened and closed for each line, so a test in the same process can read it straight
// away. Without the variable nothing is logged.
void yaz(const QByteArray& satir) {
    const QByteArray yol = qgetenv("LORBEK_TEST_CIKTI");
    if (yol.isEmpty()) return;
    QFile f(QString::fromLocal8Bit(yol));
    if (f.open(QIODevice::Append)) f.write(satir + '\n');
}

class PencereGozcusu : public QObject {
  public:
    using QObject::QObject;
    // Returning false lets the watched events continue to their receiver; the filter only
    // observes.
    bool eventFilter(QObject* nesne, QEvent* olay) override {
        if (olay->type() == QEvent::Show && nesne->isWidgetType() &&
            static_cast<QWidget*>(nesne)->isWindow()) {
            yaz("gosterildi");
            if (qgetenv("LORBEK_TEST_DAVRANIS") == "kapat") {
                auto* pencere = static_cast<QWidget*>(nesne);
                // The close runs from the event loop, not inside the window's own show event, and
                // is dropped if the window dies within the 20 ms.
                QTimer::singleShot(20, pencere, [pencere] { pencere->close(); });
            }
        }
        return false;
    }
};

class Kok : public QWidget {
  public:
    Kok() {
        auto* d = new QVBoxLayout(this);
        d->addWidget(new QLabel(QStringLiteral("deneme")));
    }
    // This line lets a test see the deletion of a root that no view ever took over.
    ~Kok() override { yaz("kok silindi"); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        if (!boyandi_) {
            boyandi_ = true;
            // The visibility logged is that of the top-level window, so a first paint rendered off
            // screen gives 0.
            yaz("boyandi gorunur=" + QByteArray::number(window()->isVisible() ? 1 : 0));
        }
    }
    // The constructor is too early to look up the window, because the root has no parent then and
    // window() would return the root itself. The watcher is the root's child and is deleted with
    // it.
    void showEvent(QShowEvent*) override {
        if (!gozcu_) {
            gozcu_ = true;
            window()->installEventFilter(new PencereGozcusu(this));
        }
    }

  private:
    bool boyandi_ = false;
    bool gozcu_ = false;
};

}  // namespace

extern "C" LORBEK_GIRIS_DISARI int lorbek_uygulama_giris(const LorbekGirisBaglami* baglam) {
    const QByteArray davranis = qgetenv("LORBEK_TEST_DAVRANIS");
    yaz("giris surum=" + QByteArray::number(baglam->surum) +
        " sayi=" + QByteArray::number(baglam->argumanSayisi));
    for (int i = 0; i < baglam->argumanSayisi; ++i) {
        yaz("arg " + QByteArray(baglam->argumanlar[i]).toHex());
    }
    yaz("eklentiler " + baglam->kaydedici->eklentiler().join(',').toUtf8());
    // These early returns and the throw come before the root is allocated, so they leave no widget
    // without an owner.
    if (davranis == "hata") return 3;
    if (davranis == "istisna") throw std::runtime_error("deneme hatası");
    if (davranis == "koksuz") return 0;
    auto* kok = new Kok;
    // The context is valid only during this call, so the delayed lambda captures copies of these
    // two pointers instead of baglam.
    auto kur = baglam->kokKur;
    void* motor = baglam->motor;
    if (davranis == "gecikmeli") {
        QTimer::singleShot(50, [kur, motor, kok] { kur(motor, kok); });
    } else {
        kur(motor, kok);
    }
    return 0;
}
