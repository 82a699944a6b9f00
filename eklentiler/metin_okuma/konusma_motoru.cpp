/*
 * Adapts QTextToSpeech to the KonusmaMotoru interface: calls are forwarded to the Qt object, and
 * its states are reduced to three values by one mapping. Both the re-emitted state signal and the
 * direct durum() query use that mapping, so the two agree on what a state means.
 */
#include "konusma_motoru.h"

#include "altyapi/koruma.h"

#include <QTextToSpeech>

namespace lorbek {

namespace {

// Paused counts as speaking, so a pause doesn't look like the end of an utterance. A state without
// a case of its own ends as hazir.
KonusmaMotoru::Durum cevir(QTextToSpeech::State s) {
    switch (s) {
        case QTextToSpeech::Speaking:
        case QTextToSpeech::Paused:
            return KonusmaMotoru::Durum::konusuyor;
        case QTextToSpeech::Error:
            return KonusmaMotoru::Durum::hata;
        case QTextToSpeech::Ready:
            break;
    }
    return KonusmaMotoru::Durum::hazir;
}

}  // namespace

std::unique_ptr<KonusmaMotoru> QtKonusmaMotoru::kur() {
    const QStringList motorlar = QTextToSpeech::availableEngines();
    if (motorlar.isEmpty()) return nullptr;
    return std::make_unique<QtKonusmaMotoru>(motorlar.first());
}

// tts_ is a QObject child of this, so Qt deletes it and the destructor has nothing to free.
QtKonusmaMotoru::QtKonusmaMotoru(const QString& motorAdi)
    : tts_(new QTextToSpeech(motorAdi, this)) {
    connect(tts_, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State s) {
        koru("konuşma motoru durumu", [&] { emit durumDegisti(cevir(s)); });
    });
}

QtKonusmaMotoru::~QtKonusmaMotoru() = default;

KonusmaMotoru::Durum QtKonusmaMotoru::durum() const {
    return cevir(tts_->state());
}
QString QtKonusmaMotoru::hataMetni() const {
    return tts_->errorString();
}
QList<QLocale> QtKonusmaMotoru::diller() const {
    return tts_->availableLocales();
}
void QtKonusmaMotoru::dilSec(const QLocale& dil) {
    tts_->setLocale(dil);
}
QLocale QtKonusmaMotoru::dil() const {
    return tts_->locale();
}
void QtKonusmaMotoru::soyle(const QString& metin) {
    tts_->say(metin);
}
void QtKonusmaMotoru::durdur() {
    tts_->stop();
}

}  // namespace lorbek
