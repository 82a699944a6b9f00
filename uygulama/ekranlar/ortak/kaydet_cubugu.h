#pragma once
// Giriş formunun kaydırılmayan alt çubuğu: formun boyu ne olursa olsun kaydet düğmesi ve
// kullanıcının basmadan önce denetlediği her şey onun yanında, görünür. Üstte ince bir çizgi;
// form sütununun genişliğinde, yukarıdan aşağı:
//  - rakamlar: tutar, kalan, fazla (büyük yazı, yan yana; sığmayınca alt alta; "tutarGorunur"),
//  - notlar: rakama bağlı uyarı (fazla tutarın açıklaması),
//  - formun ret ve başarı satırları (canlı bölge; biri konunca öbürü kalkar),
//  - kaydet düğmesi (asıl eylem: "birincilEylem") ve varsa yanında ikincil düğme ("Vazgeç");
//    taslak varken düğmeler gizlenir, rakamlar kalır.
// Çubuk hiç göstereceği bir şey yokken de çizgiyle durur (düğme gizli olsa da rakam gelebilir).
// Bütün formlar (gider, tahsilat, gelir ve gider, aidat, ödeme sayfası, kasa devri) bunu kullanır.

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace lorbek {

class CanliEtiket;
class OnaySeridi;
class KaydetDugmesi;

class KaydetCubugu : public QWidget {
    Q_OBJECT
  public:
    // `onEk`: ret ve başarı satırlarının anahtarlarının başı ("gider" → "gider-red",
    // "gider-basari").
    KaydetCubugu(const QString& onEk, KaydetDugmesi* dugme, QWidget* ust = nullptr);

    KaydetDugmesi* dugme() const { return dugme_; }
    // Yeni bir rakam etiketi (boşken gizli): büyük yazı, kaydırmadan görünür. Canlı rakam
    // (para üstü) değişince ekran okuyucuya bildirilir.
    QLabel* rakamEkle(const QString& anahtar, bool canli = false);
    // Rakamın metni ve okunuşu; boş metin rakamı gizler. Rakam satır sonunda bölünmez, sığmazsa
    // küçülür (RakamEtiketi).
    static void rakamGoster(QLabel* rakam, const QString& metin, const QString& okunus = {});
    // Yazılan tutarın rakamı: etiket, ": " ve tlGoster ("Tutar: 1.250,50 ₺", ₺ bölünmez
    // boşlukla tutarına bağlı), okunuşu etiket ve tutarın okunuşu. Formun reddettiği tutar
    // (tutarHatasi: boş, okunamayan, sıfır, çok büyük) kaydedilecek rakam değildir: rakam gizli,
    // ret alanın yanında okunur.
    static void tutarRakami(QLabel* rakam, const QString& yazilan,
                            const QString& etiket = QStringLiteral("Tutar"),
                            bool sifirOlabilir = false);
    // Rakama bağlı canlı not (satır kırar, kaydırmadan görünür).
    CanliEtiket* notEkle(const QString& anahtar);

    CanliEtiket* red() const { return red_; }
    CanliEtiket* basari() const { return basari_; }
    // Ret ya da başarı; ikisi birden değil (ret öndedir).
    void satirlar(const std::optional<QString>& red, const std::optional<QString>& basari);
    // Asistan taslağının onay şeridinin düğmeleri ("Onayla", "Vazgeç") kaydet düğmesinin yerinde
    // durur (ekran düğmeyi gizler): çubuğun rakamları onayla birlikte, kaydırmadan görünür; şeridin
    // özeti formun üstünde kalır.
    void seritKoy(OnaySeridi* serit);
    // Kaydet düğmesinin sağına ikincil düğme (çerçeveli "Vazgeç" gibi); kaydet düğmesi kalan
    // genişliği alır.
    void ikincilEkle(QWidget* dugme);
    void setDugmeGorunur(bool gorunur);

  private:
    KaydetDugmesi* dugme_;
    QWidget* rakamlar_;
    QVBoxLayout* notlar_;
    CanliEtiket* red_;
    CanliEtiket* basari_;
    QWidget* dugmeKutusu_;
    QLayout* dugmeSatiri_;
    QVBoxLayout* sutun_;
};

}  // namespace lorbek
