// Sayfa ve diyalog olarak açılan formların doğrulama iletileri: kasa devrinde sayılmamış nakit
// (iletiler alanlarının altında, "Devret ve çık" kaydırılmayan çubukta) ve kaydın iptal
// diyaloğunda boş gerekçe (ileti alanın altında; gerekçe yazılınca kalkar).

#include <QLineEdit>

#include "../../tests/kurulum/kurulum_destegi.h"
#include "arayuz/gezgin.h"
#include "ekranlar/defter/iptal_diyalogu.h"
#include "ekranlar/defter/kasa_devri.h"
#include "ekranlar/ortak/etiketli_dugme.h"
#include "galeri/galeri.h"
#include "gorev_bekle.h"

using namespace lorbek;
using namespace lorbek::test;

GALERI_SAHNESI(kasa_devri_iletileri) {
    KurulumOrtami o;
    o.ac();
    OturumKasasi kasa;
    kasa.baslangic = o.zaman->simdi();
    kasa.hesaplar = {
        {1, QStringLiteral("Merkez kasa (Çağlayan Şubesi)"), QStringLiteral("1250.00"),
         QStringLiteral("3480.50"), QStringLiteral("215.75"), QStringLiteral("4514.75"), true},
        {2, QStringLiteral("İkinci kasa"), QStringLiteral("0.00"), QStringLiteral("120.00"),
         QStringLiteral("145.50"), QStringLiteral("-25.50"), false},
    };
    auto* e = new KasaDevriEkrani(o.kurulum->oturumYoneticisi(), kasa, o.kurulum);
    sahne.goster(e);
    // İkinci kasa sayılmadı: iletisi alanının altında, alan odakta ve görünür.
    e->findChild<TutarAlani*>(QStringLiteral("devir-sayilan-1"))
        ->setMetin(QStringLiteral("4.500,00"));
    sahne.olaylar();
    gorevBekle(e->durum()->devret());
    sahne.olaylar();
    sahne.cek(QStringLiteral("sayilmadi"));
}

GALERI_SAHNESI(iptal_diyalogu) {
    auto* sayfa = new QWidget;
    sayfa->setProperty("sayfa", true);
    sahne.goster(sayfa);
    KayitOzeti ozet;
    ozet.clientUuid = QStringLiteral("0190f1a2-0000-7000-8000-000000000001");
    ozet.tur = QStringLiteral("expense.create");
    ozet.tutar = QStringLiteral("12500.00");
    auto* d = new IptalDiyalogu(ozet);
    sahne.gezgin()->ac(RotaTuru::diyalog, d,
                       {QStringLiteral("iptal"), QStringLiteral("Kaydı iptal et")});
    sahne.olaylar();
    sahne.cek(QStringLiteral("bos"));
    d->durum()->onayla();
    sahne.olaylar();
    sahne.cek(QStringLiteral("gerekce-zorunlu"));
    d->durum()->gerekce->setText(QStringLiteral("Yanlış kasaya yazıldı, İğdır şubesinin gideri"));
    sahne.olaylar();
    sahne.cek(QStringLiteral("gerekce-yazildi"));
    Gezgin::kapat(d);
    sahne.olaylar();
}
