#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace lorbek {

// Programın tek üst penceresi: ekranın DPI değerine göre ölçeklenmiş olarak gizli kurulur, içeriği
// olarak tek bir alt pencereyi bütün alanıyla taşır ve olayları sanal bir işleyiciye yönlendirir.
// Windows'a özgü çağrılar (DWM başlık çubuğu, pencere iletileri) yerel tutamak üzerinden yapılır.
class Win32Window : public QWidget {
    Q_OBJECT
  public:
    Win32Window();
    ~Win32Window() override;

    // Başlık, köken ve boyut mantıksal piksel; ikinci bir Create öncekinin yerini alır.
    bool Create(const QString& baslik, QPoint koken, QSize boyut);
    void Destroy();
    // İstemci alanı, fiziksel piksel.
    QRect ClientArea() const;
    void SetContent(QWidget* icerik);
    void EnableQuitOnClose(bool kapaninca);
    // Pencereyi gösterir; önceden görünür müydü.
    bool Show();
    static void ApplyTitleBarTheme(QWidget* pencere);

  protected:
    // Olay işlendiyse true.
    virtual bool HandleMessage(QEvent* olay);
    virtual bool OnCreate();
    virtual void OnDestroy();
#ifdef _WIN32
    // Windows iletileri; işlendiyse true ve sonuç.
    virtual bool HandleNativeMessage(void* ileti, qintptr* sonuc);
#endif

    QWidget* content() const {
        return icerik_;
    }

  private:
    bool event(QEvent* olay) final;
#ifdef _WIN32
    bool nativeEvent(const QByteArray& tur, void* ileti, qintptr* sonuc) final;
#endif
    void kapandi();

    bool kapanincaCik_ = false;
    bool tutamakVar_ = false;
    QPointer<QWidget> icerik_;
};

}  // namespace lorbek
