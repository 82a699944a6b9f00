#pragma once

#include <QMap>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>

#include "depo_sifreleyici.h"
#include "kanallar/guvenli_depo_kanali.h"

namespace lorbek {

// Kullanıcıya özel tek bir şifreli dosyada JSON haritası. Her işlem tek iş parçacıklı bir havuzda,
// sırayla ve tek tek çalışır (dosya, anahtar saklayıcı ve fsync arayüzü bekletmez); yanıtlar
// çağıranın iş parçacığına döner.
// Dosya yoksa harita boştur; açılamayan ya da okunamayan dosya yeni bir ada taşınır, üzerine
// yazılmaz. Yazış geçici dosya, fsync ve yeniden adlandırmadır.
class DosyaGuvenliDeposu : public GuvenliDepoKanali {
  public:
    static constexpr const char* kDosyaAdi = "guvenli_depo.sifreli";
    static constexpr const char* kAnahtarDosyasiAdi = "guvenli_depo.anahtar";

    using SifreleyiciKurucu =
        std::function<std::unique_ptr<DepoSifreleyici>(const QString& klasor)>;

    // Boş klasör: kullanıcının uygulama verisi klasörü (ilk işlemde çözülür).
    // Boş kurucu: bu sistemin öntanımlı şifreleyicisi.
    explicit DosyaGuvenliDeposu(QString klasor = {}, SifreleyiciKurucu kurucu = {});
    ~DosyaGuvenliDeposu() override;

    QCoro::Task<std::optional<QString>> oku(QString anahtar) override;
    QCoro::Task<> yaz(QString anahtar, QString deger) override;
    QCoro::Task<> sil(QString anahtar) override;
    QCoro::Task<QMap<QString, QString>> hepsiniOku() override;

    // Bu sistemin öntanımlı şifreleyicisi (Linux: Secret Service, yoksa anahtar dosyası).
    static std::unique_ptr<DepoSifreleyici> oentanimliSifreleyici(const QString& klasor);

    struct Ic;

  private:
    template <class F>
    auto sirayaKoy(F is);

    std::shared_ptr<Ic> ic_;
    QThreadPool havuz_;
};

}  // namespace lorbek
