#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace lorbek {

// Enter'la sonraki alana geçiş: alan odak alır, yazısı seçilmez, imleç sonuna gelir. Tab'ın
// geçişi yazıyı seçer; Enter'dan sonra yazılan (PIN, kod) kullanıcının seçmediği bir değerin
// ("Cihaz adı") yerine geçmesin.
void enterIleGec(QLineEdit* alan);

// Ertelenmiş odak: widget bir sonraki olay turunda (kurulup gösterildikten sonra) odağı alır;
// o ana dek gittiyse, gizlendiyse ya da etkisizleştiyse hiçbir şey olmaz.
void sonraOdakla(QWidget* w, Qt::FocusReason neden = Qt::OtherFocusReason);

// Her gösterilişinde ertelenmiş odak alır (otomatik odak).
void gosterilinceOdakla(QWidget* w);

// Kutunun içinde Tab sırasıyla ilk (sondan: son) odaklanabilir widget; yoksa nullptr.
QWidget* ilkOdaklanabilir(QWidget* kutu, bool sondan = false);

// Açılan ekranın ilk odağı. Ekranlar, sayfalar ve katmanlar (diyalog, alt sayfa, menü) tek bir
// kurala uyar: açılınca odak ekranın adlandırdığı denetime geçer; adlandırılmış denetim yoksa
// hiçbir denetime geçmez, ekranın kabında durur (görünür çerçeve yok, Enter ve Boşluk bir şey
// yapmaz; Tab ilk denetimden başlar, ekran okuyucu kabın adını okur). Pencere etkinleşince Qt'nin
// ilk denetimi odaklaması da böylece önlenir: pencerenin odak çocuğu kap olur.
//
// Denetimi, bulunduğu ekran açılınca odak alacak denetim olarak adlandırır.
void ilkOdakYap(QWidget* denetim);
// Kabın içinde (kendisi dahil) adlandırılmış, görünen ve etkin ilk denetim; yoksa nullptr.
QWidget* ilkOdakBul(QWidget* kap);
// Kabın açılış odağını yerleştirir: adlandırılan denetim, yoksa kabın kendisi. Kap henüz
// gösterilmediyse odak pencerenin odak çocuğu olarak kaydedilir; adlandırılan denetim bir sonraki
// turda (kurulup gösterildikten sonra) odak alır.
void acilisOdagi(QWidget* kap);
// Odak (penceredeki son odak dahil) kabın içinde mi.
bool odakIcinde(const QWidget* kap);

// Odaktaki denetim, durduğu kaydırma alanlarında (iç içe olanlar dahil) görünür kalır: odak
// gelince ve odak oradayken alanın içeriği ya da görünen yeri boyut değiştirince (bir ileti
// belirdi, yazı büyüdü, pencere küçüldü) alanlar denetimi gösterecek kadar kayar. Kullanıcının
// kaydırmasına karışmaz. Uygulamada bir kez kurulur (kök gezgin kurar); ekranlar ayrıca bir şey
// yapmaz.
void odakGorunurKalsin();

// Denetimi, durduğu kaydırma alanlarında içten dışa kaydırarak şimdi görünür kılar (üstünde ve
// altında yarım satır payla; alandan uzunsa üstü görünür).
void kaydirarakGoster(QWidget* w);

// Odağı içinde tutan kutu: Tab ve Shift+Tab içeride döner. Kapan açıkken aynı penceredeki başka
// bir widget odak alırsa odak bir sonraki turda kutunun içine döner. Katmanlar (diyalog, alt
// sayfa, menü) ve kilit katmanı bunun içindedir; iç içe kapanlardan yalnız en son açılan etkilidir.
class OdakKutusu : public QWidget {
    Q_OBJECT
  public:
    explicit OdakKutusu(QWidget* ust = nullptr);
    ~OdakKutusu() override;

    void setKapan(bool acik);
    bool kapan() const { return kapan_; }

  protected:
    bool focusNextPrevChild(bool ileri) override;

  private:
    void odakGirdi(QWidget* alan, Qt::FocusReason neden);

    bool kapan_ = false;
    QPointer<QWidget> sonIcOdak_;
};

}  // namespace lorbek
