#pragma once

#include <QObject>
#include <functional>

namespace lorbek {

// Kilit durumu: kilit kapısının altındaki her şeye yayımladığı kalıtılan kapsam. Duyurular
// kilitliyken susar; web görünümündeki kullanıcı etkinliği kapıya bunun üzerinden bildirilir.
// Kapı etkinken kendi widget'ına kapsamKoy ile koyar; dinleyiciler yalnız `kilitli`
// değişince degisti() alır.
class KilitDurumu : public QObject {
    Q_OBJECT
  public:
    explicit KilitDurumu(QObject* ust = nullptr);
    ~KilitDurumu() override;

    bool kilitli() const { return kilitli_; }
    void setKilitli(bool kilitli);
    void setEtkinlik(std::function<void()> etkinlik) { etkinlik_ = std::move(etkinlik); }

    // Bağlamın üstündeki en yakın kilit durumunun `kilitli` değeri; kapı yoksa false.
    static bool kilitliMi(const QObject* baglam);
    // En yakın kilit durumunun etkinlik işlevini çalıştırır; yoksa hiçbir şey.
    static void etkinlikBildir(const QObject* baglam);
    // Yaşayan kilit durumlarından biri kilitli mi (bağlamı gitmiş duyurular için).
    static bool herhangiKilitli();

  signals:
    void degisti();

  private:
    bool kilitli_ = false;
    std::function<void()> etkinlik_;
};

}  // namespace lorbek
