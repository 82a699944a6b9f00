/*
 * Shows a live count of a line edit's characters against a limit and switches to error styling
 * beyond it. Count and limit test both work on trimmed text, so the number and the colour agree.
 */
#include "ekranlar/ortak/karakter_sayaci.h"

#include <QLineEdit>

#include "altyapi/koruma.h"
#include "arayuz/tema.h"
#include "metin/kod_noktasi.h"

namespace lorbek {

KarakterSayaci::KarakterSayaci(QLineEdit* alan, int sinir, QWidget* ust)
    : QLabel(ust), alan_(alan), sinir_(sinir) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setProperty("ikincil", true);
    // Alan hiçbir metni kesmesin: sınırı sayaç ve formun iletisi söyler.
    alan->setMaxLength(32767);
    connect(alan, &QLineEdit::textChanged, this,
            korumali("karakter sayacı", [this] { guncelle(); }));
    guncelle();
}

bool KarakterSayaci::asildi() const {
    // Once the watched field is destroyed the pointer is null and the limit counts as not
    // exceeded.
    return alan_ && uzunlukAsildi(alan_->text(), sinir_);
}

void KarakterSayaci::guncelle() {
    if (!alan_) return;
    const qsizetype n = kodNoktasiSayisi(alan_->text().trimmed());
    setText(QStringLiteral("%1/%2").arg(n).arg(sinir_));
    // For 512 characters against 500 the label reads "512/500", and the accessible name also
    // states the 12 in excess.
    setAccessibleName(asildi() ? QStringLiteral("%1 karakter; sınır %2, %3 karakter fazla")
                                     .arg(n)
                                     .arg(sinir_)
                                     .arg(n - sinir_)
                               : QStringLiteral("%1 karakter, sınır %2").arg(n).arg(sinir_));
    const bool hata = asildi();
    // This runs on every text change, so the style is refreshed only when the limit is actually
    // crossed, in either direction.
    if (property("hata").toBool() != hata) {
        setProperty("ikincil", !hata);
        setProperty("hata", hata);
        stiliYenile(this);
    }
}

QString uzunlukIletisi(const QString& ad, int sinir) {
    return QStringLiteral("%1 en çok %2 karakter olabilir.").arg(ad).arg(sinir);
}

bool uzunlukAsildi(const QString& metin, int sinir) {
    return !enCokKarakter(metin.trimmed(), sinir);
}

}  // namespace lorbek
