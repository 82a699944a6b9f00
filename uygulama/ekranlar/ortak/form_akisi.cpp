#include "ekranlar/ortak/form_akisi.h"

#include <QWidget>

#include "ekranlar/ortak/alan_iletisi.h"
#include "ekranlar/ortak/duyur.h"
#include "metin/tutar_metni.h"

namespace lorbek {

std::optional<AlanReddi> alanReddi(const QString& ret) {
    // Yazma hizmetinin alan denetimlerinin iletileri. Formlar aynı kuralı kaydetmeden önce kendisi
    // denetler; buraya ancak arada değişen veri (silinen kategori) düşer.
    static const QMap<QString, AlanReddi> retler = {
        {kTutarCokBuyuk, {QStringLiteral("tutar"), kTutarCokBuyuk}},
        {QStringLiteral("Tutar sıfırdan büyük olmalı ve en çok 2 ondalık içermeli."),
         {QStringLiteral("tutar"), QStringLiteral("Geçerli bir tutar girin (örn. 1.250,50).")}},
        {QStringLiteral("Gelir kategorisi seçilmeli."),
         {QStringLiteral("kategori"), QStringLiteral("Kategori seçin.")}},
        {QStringLiteral("Cari seçilmeli."),
         {QStringLiteral("cari"), QStringLiteral("Cari seçin.")}},
        {QStringLiteral("Tahsilat için TL cinsinden bir kasa ya da banka hesabı seçin."),
         {QStringLiteral("hesap"),
          QStringLiteral("Tahsilat için TL cinsinden bir kasa ya da banka hesabı seçin.")}},
        {QStringLiteral("Cari adı en az 2 karakter olmalı."),
         {QStringLiteral("ad"), QStringLiteral("Cari adı en az 2 karakter olmalı.")}},
        {QStringLiteral("Cari adı en çok 255 karakter olabilir."),
         {QStringLiteral("ad"), QStringLiteral("Cari adı en çok 255 karakter olabilir.")}},
        {QStringLiteral("VKN/TCKN en çok 11 karakter olabilir."),
         {QStringLiteral("vkn"), QStringLiteral("VKN/TCKN en çok 11 karakter olabilir.")}},
        {QStringLiteral("Telefon en çok 30 karakter olabilir."),
         {QStringLiteral("telefon"), QStringLiteral("Telefon en çok 30 karakter olabilir.")}},
    };
    const auto it = retler.find(ret.trimmed());
    if (it == retler.end()) return std::nullopt;
    return *it;
}

bool FormAkisi::reddiAlanaKoy(const QString& ret) {
    const auto r = alanReddi(ret);
    if (!r || !denetimler_.contains(r->alan)) return false;
    ileti(r->alan, r->metin);
    return true;
}

FormAkisi::FormAkisi(QWidget* ekran, Gozlenebilir* durum, std::function<Degerler()> degerler)
    : Gozlenebilir(durum), ekran_(ekran), degerler_(std::move(degerler)) {
    // Doğrudan bağlantı: durumun bildirdiği turda, ekran yeniden kurulmadan önce.
    connect(durum, &Gozlenebilir::degisti, this, korumali("form akışı", [this] { yenile(); }));
}

void FormAkisi::kaydedildi(const QString& onay) {
    onay_ = onay;
    kayitSonrasi_ = degerler_();
    iletiler_.clear();
    bildir();
}

void FormAkisi::onayiKaldir() {
    if (!onay_) return;
    onay_.reset();
    bildir();
}

void FormAkisi::ileti(const QString& alan, const QString& metin) {
    // Bir seferde tek ileti: kullanıcının gittiği alanınki (öbürü ekranın başka yerinde kalmaz;
    // sonraki kaydetme onu yeniden söyler).
    iletiler_.clear();
    iletiler_.insert(alan, {metin, degerler_().value(alan)});
    onay_.reset();
    bildir();
    duyur(ekran_.data(), metin);
    alanaGit(alan);
}

void FormAkisi::alanBagla(const QString& alan, QWidget* denetim, QWidget* kutu) {
    QPointer<QWidget> d(denetim);
    QPointer<QWidget> k(kutu);
    alanBagla(
        alan, [d] { return d.data(); }, [k] { return k.data(); });
}

void FormAkisi::alanBagla(const QString& alan, std::function<QWidget*()> denetim,
                          std::function<QWidget*()> kutu) {
    denetimler_.insert(alan, {std::move(denetim), std::move(kutu)});
}

void FormAkisi::alanaGit(const QString& alan) const {
    const auto it = denetimler_.find(alan);
    if (it == denetimler_.end() || !it->denetim) return;
    QWidget* d = it->denetim();
    if (!d) return;
    lorbek::alanaGit(d, it->kutu ? it->kutu() : nullptr);
}

std::optional<QString> FormAkisi::iletisi(const QString& alan) const {
    const auto it = iletiler_.find(alan);
    if (it == iletiler_.end()) return std::nullopt;
    return it->metin;
}

void FormAkisi::iletileriTemizle() {
    if (iletiler_.isEmpty()) return;
    iletiler_.clear();
    bildir();
}

void FormAkisi::yenile() {
    if (iletiler_.isEmpty() && !onay_) return;
    const Degerler simdi = degerler_();
    bool degisti = false;
    // İleti, konduğundan beri değişip dolan alanın: elle yazılan, seçilen ya da taslağın
    // doldurduğu değer.
    for (auto it = iletiler_.begin(); it != iletiler_.end();) {
        const QString d = simdi.value(it.key());
        if (d != it->deger && !d.trimmed().isEmpty()) {
            it = iletiler_.erase(it);
            degisti = true;
        } else {
            ++it;
        }
    }
    // Kayıttan sonra herhangi bir değer değişti: onay kalkar, form yeniden kaydeder.
    if (onay_ && simdi != kayitSonrasi_) {
        onay_.reset();
        degisti = true;
    }
    if (degisti) bildir();
}

}  // namespace lorbek
