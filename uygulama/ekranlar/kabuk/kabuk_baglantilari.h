#pragma once
// Kabuğun gezinme denetimlerine verdiği süzülmüş listeler (özet kısayollarında görünenler
// yinelenmez) ve web paneli bağlantısının açılışı.

#include <qcoro/qcorotask.h>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

#include "ekranlar/kabuk/kabuk_hedefi.h"
#include "kurulum/web_acma_sonucu.h"

class QWidget;

namespace lorbek {

// Özet kısayollarının kimlikleri: paketin türü ("apartman", "kisisel", başkası işletme),
// kabuğun hedefleri, firmanın web bağlantıları (paket, aidat ve web izinleriyle) ve gezinmede
// gösterilen sayı (genişte bütün hedefler, darda 4) ile ozetKisayollari.
QSet<QString> kisayolKodlari(const std::optional<QString>& paket, const Izinler& aidatIzinleri,
                             const Izinler& webIzinleri, const QList<KabukHedefi>& hedefler,
                             bool genis);

// Gezinmede gösterilen sayı: genişte bütün hedefler, darda 4.
int cubuktakiSayi(const QList<KabukHedefi>& hedefler, bool genis);

// Kalan bağlantılar: "web-" + kimliği kısayol olmayanlar, sırasıyla.
QList<WebBaglantisi> kalanBaglantilar(const QList<WebBaglantisi>& baglantilar,
                                      const QSet<QString>& kisayolKimlikleri);

// "Daha çok" sayfasının hedefleri: beşinciden başlayıp kimliği kısayol olmayanların sırası.
QList<int> dahaCokHedefleri(const QList<KabukHedefi>& hedefler,
                            const QSet<QString>& kisayolKimlikleri);

// Web paneli açmanın iletisi: girisli yok; girisGerekebilir ve acilamadi birer metin.
std::optional<QString> webAcmaMesaji(WebAcmaSonucu sonuc);

// Bağlantının panel yolunu en yakın kurulum kapsamıyla (kökü ve açıcısı) açar; bağlam hâlâ
// takılıysa iletiyi bildirim çubuğunda gösterir ve duyurur. Kapsam yoksa DurumHatasi.
QCoro::Task<WebAcmaSonucu> kabuktanWebAc(QWidget* baglam, WebBaglantisi baglanti);

}  // namespace lorbek
