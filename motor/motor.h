#pragma once

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine_project.h"
#include "uygulama_girisi.h"

class QEvent;
class QWidget;

namespace lorbek {

class EklentiKaydedici;
class MotorGorunumu;

// Arayüz motoru: uygulama kitaplığını yükler, girişini çalıştırır ve eklenti kaydedicisinin ömrünü
// taşır. Aynı anda tek bir motor yaşar; kaydedici süreç genelinde tektir.
class Motor : public QObject {
    Q_OBJECT
  public:
    using UstPencereDinleyicisi =
        std::function<std::optional<bool>(QWidget* pencere, QEvent* olay)>;

    // Kitaplık yüklenemez ya da girişi yoksa boş döner ve nedeni hata'ya yazar.
    static std::unique_ptr<Motor> olustur(const EngineProject& proje, QString* hata);
    ~Motor() override;

    EklentiKaydedici& kaydedici();
    // Kök pencereyi barındıracak görünüm; giriş, olay döngüsünün ilk turunda çalışır ki
    // eklentiler ondan önce kaydolabilsin.
    void gorunumBagla(MotorGorunumu* gorunum);
    MotorGorunumu* gorunum() const { return gorunum_; }

    // Üst pencere olaylarını önce görecek dinleyiciler (eklentiler ekler). İlk işleyenin
    // sonucu döner; kimse işlemezse boş.
    void ustPencereDinleyicisiEkle(UstPencereDinleyicisi dinleyici);
    std::optional<bool> ustPencereOlayi(QWidget* pencere, QEvent* olay);

    // Uygulama girişi başarısız olursa (sıfırdan farklı dönüş, istisna) bir kez çağrılır.
    void baslatmaHatasiBildirimi(std::function<void(const QString&)> bildirim);
    bool basladi() const { return basladi_; }

  private:
    Motor(const EngineProject& proje, std::unique_ptr<QLibrary> kitaplik, LorbekGirisIslevi giris);
    void calistir();
    void girisiCalistir();
    void basarisiz(const QString& neden);
    static void kokKurKopru(void* motor, QWidget* kok);

    EngineProject proje_;
    std::unique_ptr<QLibrary> kitaplik_;
    LorbekGirisIslevi giris_;
    std::uintptr_t kimlik_;
    QPointer<MotorGorunumu> gorunum_;
    QPointer<QWidget> bekleyenKok_;
    std::vector<UstPencereDinleyicisi> dinleyiciler_;
    std::function<void(const QString&)> hataBildirimi_;
    bool basladi_ = false;
};

}  // namespace lorbek
