#include "arayuz/alcak_pencere.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "altyapi/koruma.h"
#include "arayuz/kapsam.h"

namespace lorbek {

bool alcakPencere(int yukseklik, const Tema& tema) {
    return yukseklik <= tema.olcu(kAlcakPencereBoyu);
}

bool alcakPencere(const QWidget* baglam) {
    if (!baglam) return false;
    return alcakPencere(baglam->window()->height(), Tema::of(baglam));
}

Tema cubukTemasi(const Tema& tema, bool alcak) {
    Tema t = tema;
    if (alcak) t.yaziOlcegi = std::min(t.yaziOlcegi, kCubukOlcekSiniri);
    return t;
}

CubukTemasi::CubukTemasi(QWidget* cubuk) : QObject(cubuk), cubuk_(cubuk) {
    cubuk->installEventFilter(this);
    bak();
}

bool CubukTemasi::eventFilter(QObject* o, QEvent* e) {
    if (o == cubuk_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)) {
        koru("çubuk teması", [this] { bak(); });
    } else if (o == pencere_.data() && e->type() == QEvent::Resize) {
        koru("çubuk teması", [this] { bak(); });
    }
    return false;
}

void CubukTemasi::bak() {
    // Tema uygulanırken çubuk yeniden cilalanır (Show, ParentChange gelmez ama temkin).
    if (bakiyor_) return;
    bakiyor_ = true;
    QWidget* pencere = cubuk_->window();
    if (pencere != pencere_.data()) {
        if (pencere_) pencere_->removeEventFilter(this);
        pencere_ = pencere;
        if (pencere != cubuk_) pencere->installEventFilter(this);
    }
    // Çubuğun kendi kapsamı değil, üstündeki: ekranın teması.
    auto* ust = cubuk_->parentWidget() ? kapsamBul<TemaKapsami>(cubuk_->parentWidget()) : nullptr;
    if (ust != ust_.data()) {
        disconnect(baglanti_);
        ust_ = ust;
        if (ust) baglanti_ = connect(ust, &TemaKapsami::degisti, this, [this] { bak(); });
    }
    if (ust && pencere != cubuk_) {
        const Tema t = cubukTemasi(ust->tema(), alcakPencere(pencere->height(), ust->tema()));
        // Alçak olmayan pencerede ve hiç uygulanmamışken çubuk üstünün temasıyla zaten çizilir.
        const bool gerekli = son_ ? !(*son_ == t) : !(t == ust->tema());
        if (gerekli) {
            son_ = t;
            temaUygula(cubuk_, t);
            // Kendi stil sayfası olan çocukta palet stil sayfasından kurulur: zemin Qt'nin açık
            // gri penceresi olurdu (koyu temada açık zeminde açık yazı). Zemini üstündeki çizer.
            cubuk_->setAutoFillBackground(false);
        }
    }
    bakiyor_ = false;
}

}  // namespace lorbek
