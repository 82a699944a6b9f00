// Derleme sırasında programın .ico dosyasını üretir: simge_uret <çıktı>
#include <QFile>
#include <QGuiApplication>

#include "simge.h"

int main(int argc, char* argv[]) {
    // The exit code is 2 for a wrong argument count and 1 if the file cannot be opened or write
    // reports -1.
    if (argc != 2) return 2;
    QList<QImage> goruntuler;
    for (int boyut : lorbek::kSimgeBoyutlari) goruntuler.append(lorbek::lorbekSimgesi(boyut));
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(lorbek::icoDosyasi(goruntuler)) < 0) return 1;
    return 0;
}
