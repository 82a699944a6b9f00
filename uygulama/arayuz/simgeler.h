#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRectF;

namespace lorbek {

// Uygulamanın çizilen simgeleri (yazı tipine ya da dosyaya bağlı değil).
enum class Simge {
    saat,         // bekliyor
    onayDaire,    // gönderildi
    hataDaire,    // reddedildi
    onay,         // seçili çip
    tablo,        // tablo satırları
    kartListesi,  // kart listesi
    yukari,       // artan sıralama
    asagi,        // azalan sıralama
    acilir,       // açılır kutunun oku (aşağı bakan köşeli)
    // Masaüstü kabuğunun çubukları.
    kure,         // web paneli
    kasa,         // uygulama ekranları (satış noktası)
    geriOk,       // geri
    yenile,       // yenile
    yazici,       // yazdır
    mikrofon,     // sesli asistan
    bulutTamam,   // çevrimiçi
    bulutYok,     // çevrimdışı
    bilgi,        // bilgi bandı
    kapat,        // kapat
    yeniPencere,  // tarayıcıda aç
    // Sakin portalı.
    ev,          // özet sekmesi
    liste,       // hareketler sekmesi
    megafon,     // duyurular sekmesi
    dahaCok,     // "Daha çok" sekmesi (üç nokta)
    bina,        // site, sakin hesabı
    dukkan,      // işletme hesabı
    odemeKarti,  // ödeme
    klasor,      // belgeler
    banka,       // işletme projesi
    grafik,      // gelir-gider
    kisi,        // profil
    zil,         // bildirimler
    ekle,        // hesap ekle
    sagaOk,      // satırın sonundaki ok (köşeli)
    fis,         // borç hareketi (uzun fiş)
    banknot,     // ödeme hareketi
    zarfAcik,    // okunmuş duyuru
    zarf,        // okunmamış duyuru
    belge,       // belge
    // Giriş formları.
    ara,  // arama alanı (büyüteç)
};

// Simgeyi verilen dikdörtgene verilen renkte çizer.
void simgeCiz(QPainter& p, Simge s, const QRectF& alan, const QColor& renk);
// Kenar uzunluğu `boyut` olan, cihaz piksel oranına uygun simge.
QIcon simgeIkonu(Simge s, const QColor& renk, int boyut = 24, qreal oran = 2.0);
// Saydam, boş simge: simgesi olmayan öğe simgelilerle aynı hizada dursun diye yer tutar.
QIcon bosSimge(int boyut = 24, qreal oran = 2.0);

}  // namespace lorbek
