#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace lorbek {

// Uygulamanın tek genel olay süzgeci. Dinleyiciler girdi olaylarını (tuş basma/bırakma/yineleme,
// işaretçi basma/bırakma/çift tıklama, tekerlek, dokunma başlangıcı), odak girişini ve pencere
// durumu değişimini görür; hiçbir olay tüketilmez. Bir olay üst widget'lara yayıldıkça birden
// çok kez görülebilir: dinleyiciler tekrarlanmaya dayanıklı iş yapar (etkinlik sayımı gibi).
// Genel kısayollar için QShortcut kullanılır.
class OlayDinleyicileri : public QObject {
    Q_OBJECT
  public:
    using Dinleyici = std::function<void(QObject* alici, QEvent* olay)>;

    static OlayDinleyicileri& ortak();

    // `baglam` yok olunca dinleyici kendiliğinden kalkar. Dönen kimlikle erken kaldırılabilir.
    int ekle(const QObject* baglam, Dinleyici dinleyici);
    void kaldir(int kimlik);

    // Kullanıcı etkinliği: her tuş olayı, işaretçi basma, tekerlek, dokunma; hareket sayılmaz.
    static bool etkinlikMi(const QEvent* olay);

  protected:
    bool eventFilter(QObject* alici, QEvent* olay) override;

  private:
    OlayDinleyicileri();
    struct Kayit {
        int kimlik;
        QPointer<const QObject> baglam;
        bool baglamli;
        Dinleyici dinleyici;
    };
    std::vector<Kayit> kayitlar_;
    int sonKimlik_ = 0;
    bool kurulu_ = false;
};

}  // namespace lorbek
