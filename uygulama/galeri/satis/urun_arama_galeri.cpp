// Ürün aramasının hâlleri satış ekranında: yazılan metne uyan ürün yok (eski ileti kalkmış),
// Enter'ın "Ürün bulunamadı"sı ileti satırında ve okunamayan arama (alanın altında okuma hatası).
// Sahte hizmetin anlık görüntüsünden kurulan gerçek şirket veritabanı üzerinde.

#include <QLineEdit>

#include "../../tests/arayuz/girdi.h"
#include "../../tests/ekranlar/satis/satis_destegi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/satis/satis_ekrani.h"
#include "galeri/galeri.h"
#include "gorev_bekle.h"
#include "kurulum/kesinti_kurulumu.h"
#include "veri/veritabani.h"

using namespace lorbek;
using namespace lorbek::test;

GALERI_SAHNESI(satis_arama) {
    SatisOrtami::Ayar a;
    a.pencere = sahne.pencere();
    a.tema = sahne.tema();
    SatisOrtami o(a);
    QLineEdit* alan = o.ekran()->arama()->alan();
    UrunAramaDurumu* durum = o.ekran()->arama()->durum();
    const auto bitsin = [&] {
        gorevBekle(durum->sessizlik());
        olaylar();
    };
    // Satır eklendi, sonra yazılan metne uyan ürün yok: alanın altında söylenir, "sepete eklendi"
    // kalkar.
    o.tara(QStringLiteral("8690001"));
    o.aramaYaz(QStringLiteral("Çaydanlık"));
    bitsin();
    sahne.cek(QStringLiteral("yazarken-bulunamadi"), o.gezgin(), nullptr);
    // Enter'da: alan boşalır, ileti satırında.
    tus(alan, Qt::Key_Return);
    bitsin();
    sahne.cek(QStringLiteral("enter-bulunamadi"), o.gezgin(), nullptr);
    // Bir simidin birimi okunamıyor: arama "Ürün bulunamadı" demez, okuma hatasını söyler.
    o.kurulum()->firmaVeritabani()->db().calistir(
        QStringLiteral("UPDATE urun SET birim = x'07' WHERE id = 6"));
    o.aramaYaz(QStringLiteral("simit"));
    bitsin();
    sahne.cek(QStringLiteral("okuma-hatasi"), o.gezgin(), nullptr);
    alan->clear();
    o.islerBitsin();
}
