#pragma once
// Kabuğun çizilen simgeleri: gezinme hedefleri, web paneli bağlantıları, durum şeridi ve
// firma seçicisi.

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace lorbek {

enum class KabukSimgesi {
    // Gezinme hedefleri.
    gosterge,      // özet
    satisNoktasi,  // satış
    odemeler,      // tahsilat
    uzunFis,       // gider
    liste,         // listeler
    cuzdan,        // kasa, hesaplarım
    onayliListe,   // kayıtlar
    ayarlar,       // ayarlar (dişli)
    apartman,      // bölümler, apartman türü
    asagiYukari,   // gelir/gider
    pasta,         // bütçe
    // Web paneli bağlantıları.
    artiliListe,  // aidat borçlandırma
    cubukGrafik,  // raporlar
    gidenPosta,   // e-belge
    envanter,     // stok
    uretim,       // üretim
    rozet,        // personel
    // Durum şeridi.
    bulutOnay,  // çevrimiçi
    esitleme,   // eşitleniyor
    bulutYok,   // çevrimdışı
    hataDaire,  // reddedilen kayıtlar
    // Firma seçicisi ve gezinme denetimleri.
    isletme,        // işletme türü
    kisisel,        // kişisel tür
    calismaAlani,   // türü bilinmeyen firma
    isletmeEkle,    // türü bilinmeyen eklenebilir firma
    kisiEkle,       // başka hesap ekle
    hesapDegistir,  // başka hesaba geç
    degistir,       // firma değiştir (iki ok)
    onay,           // etkin firma
    yeniPencere,    // web panelinde açılır
    dahaCok,        // üç nokta
    arti,           // ekle
};

void kabukSimgesiCiz(QPainter& p, KabukSimgesi s, const QRectF& alan, const QColor& renk);
QIcon kabukSimgesiIkonu(KabukSimgesi s, const QColor& renk, int boyut = 24, qreal oran = 2.0);

}  // namespace lorbek
