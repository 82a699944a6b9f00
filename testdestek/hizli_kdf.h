#pragma once
// Test süreçlerinde SQLCipher'ın anahtar türetmesi 256.000 yerine birkaç bin tur sürer: her test
// yeni şifreli dosyalar açar ve türetme test süresinin üçte birine yakınını yiyordu. Kod yolu ve
// dosya biçimi aynıdır; yalnız tur sayısı süreç boyunca küçüktür. Ölçüm programları ve gerçek
// program bunu çağırmaz. Başka bir uygulamanın açacağı dosya VarsayilanKdf kapsamında yazılır.
namespace lorbek::test {

inline constexpr int kTestKdfTurlari = 4000;
inline constexpr int kVarsayilanKdfTurlari = 256000;

// Sürecin yeni açılan ve bağlanan her şifreli veritabanı için tur sayısı.
void kdfTurlariniKur(int tur);
inline void hizliKdfKur() {
    kdfTurlariniKur(kTestKdfTurlari);
}

// Kapsam boyunca SQLCipher'ın kendi varsayılanı; kapsam bitince test değeri geri gelir.
struct VarsayilanKdf {
    VarsayilanKdf() { kdfTurlariniKur(kVarsayilanKdfTurlari); }
    ~VarsayilanKdf() { hizliKdfKur(); }
    VarsayilanKdf(const VarsayilanKdf&) = delete;
    VarsayilanKdf& operator=(const VarsayilanKdf&) = delete;
};

}  // namespace lorbek::test
