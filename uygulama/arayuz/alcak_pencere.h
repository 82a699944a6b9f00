#pragma once
// Alçak pencere: kabukların çubukları (masaüstü kabuğunun üst çubuğu ve bantları, işletme
// kabuğunun durum şeridi, firma seçicisi, oturum çubuğu ve gezinmesi) ekrandan yer aldıkça ekrana
// yer kalmayan pencere. Orada çubuklar yer verir: tek satırda toplanır, gezinme yana geçer ve
// çubukların yazısı içeriğinkinden az büyür. Galerinin denetimi, 600 ve daha alçak pencerede
// ekran dışındaki her şeyin pencerenin üçte birini aşmadığını ister.

#include <QObject>
#include <QPointer>
#include <optional>

#include "arayuz/tema.h"

class QWidget;

namespace lorbek {

class TemaKapsami;

// Yüksekliği bu kadar ya da daha az olan pencere alçaktır; sınır yazı ölçeğiyle büyür (yüzde
// 100'de 1024x600, yüzde 150 ve 200'de 1366x768 de alçaktır).
inline constexpr int kAlcakPencereBoyu = 640;
// Alçak pencerede çubukların yazısı ve dokunma hedefleri en çok bu ölçekte büyür: yüzde 200'de
// ekran kendi yazısıyla, çubuklar yüzde 150'yle çizilir (hedefler yine 48'in üstünde).
inline constexpr double kCubukOlcekSiniri = 1.5;

bool alcakPencere(int yukseklik, const Tema& tema);
// Bağlamın penceresi alçak mı: penceresinin yüksekliği ve bağlamın teması.
bool alcakPencere(const QWidget* baglam);
// Çubukların teması: alçak pencerede yazı ölçeği kCubukOlcekSiniri'yle sınırlı, değilse aynı.
Tema cubukTemasi(const Tema& tema, bool alcak);

// Çubuğu (alt ağacıyla) üstündeki temadan türeyen çubuk temasıyla çizer: üstteki tema ya da
// pencerenin boyu değişince yenilenir. Çubuğun açtığı katmanlar (menü, alt sayfa) kök gezginde
// açılır, ekranın temasıyla çizilir. Nesne çubuğun çocuğudur, onunla gider.
class CubukTemasi : public QObject {
    Q_OBJECT
  public:
    explicit CubukTemasi(QWidget* cubuk);

    // Çubuğa uygulanmış tema; henüz uygulanmadıysa boş.
    const std::optional<Tema>& tema() const { return son_; }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void bak();

    QWidget* cubuk_;
    QPointer<QWidget> pencere_;
    QPointer<TemaKapsami> ust_;
    QMetaObject::Connection baglanti_;
    std::optional<Tema> son_;
    bool bakiyor_ = false;
};

}  // namespace lorbek
