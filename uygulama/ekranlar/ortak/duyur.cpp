/*
 * Gates each announcement on two checks, attachment then lock, before handing it to the shared
 * queue.
 */
#include "ekranlar/ortak/duyur.h"

#include "arayuz/ekran.h"
#include "arayuz/kilit_durumu.h"
#include "ses/duyuru_kuyrugu.h"

namespace lorbek {

void duyur(QWidget* baglam, const QString& metin) {
    if (!takiliMi(baglam)) return;
    if (KilitDurumu::kilitliMi(baglam)) return;
    DuyuruKuyrugu::of()->duyur(baglam, metin);
}

}  // namespace lorbek
