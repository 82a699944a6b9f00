#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace lorbek {

// Bir adres için karar.
enum class GezinmeKarari {
    izin,         // gömülü görünümde yüklenir
    engelle,      // hiçbir yerde yüklenmez
    disTarayici,  // görünümde yüklenmez, varsayılan tarayıcıda açılır
};

// Panel sayfası adresinin parçaları: firmanın kısa adı (çözülmüş) ve sayfa yolu (adresteki kodlu
// yazımıyla; firmanın panel kökünde boş).
struct PanelSayfasi {
    QString slug;
    QString yol;
    bool operator==(const PanelSayfasi&) const = default;
};

// Bir kurulum hesabının web paneli alanı: panelin kökeni (abone adresinin şema, makine ve varsa
// kapısı) ve panelin ilk yol parçası (işletmede "app", sakinde "sakin"). Gömülü görünüme giden
// her adres buna göre değerlendirilir. Değişmez bir değerdir; yalnız çözümler ve karşılaştırır.
class WebAlani {
  public:
    // Abone adresinden alan; kullanılabilir bir http(s) adresi değilse boş.
    static std::optional<WebAlani> adresten(const std::optional<QString>& adres,
                                            const QString& panel = QStringLiteral("app"));

    GezinmeKarari karar(const QUrl& adres, bool anaCerceve = true) const;
    // Panel sayfası adresini kısa ad ve yola ayırır; panel sayfası değilse boş.
    std::optional<PanelSayfasi> ayir(const std::optional<QUrl>& adres) const;
    bool girisSayfasi(const QUrl& adres) const;
    bool cikisSayfasi(const QUrl& adres) const;
    // Kök site: üç ya da daha çok parçalı makinede ilk parça atılır.
    QString kokSite() const;

    // Panelle aynı köken (şema, büyük-küçük harf ayırmadan makine, etkin kapı). Sayfanın
    // köprüden dosya vermesine de bununla izin verilir.
    bool abone(const QUrl& adres) const;

    const QUrl& koken() const { return koken_; }
    const QString& panel() const { return panel_; }
    bool operator==(const WebAlani&) const = default;

  private:
    WebAlani(QUrl koken, QString panel) : koken_(std::move(koken)), panel_(std::move(panel)) {}
    // Hizmetin yardım sayfalarından biri (kök sitede /yardim altında).
    bool yardim(const QUrl& adres) const;
    bool panelYolu(const QUrl& adres, const QString& sayfa) const;

    QUrl koken_;
    QString panel_;
};

}  // namespace lorbek
