// Karşılaştırma için çıplak Qt Widgets penceresi: lorbek programıyla aynı Qt, aynı uygulama
// özniteliği ve aynı pencere (başlık, konum, boyut); içinde tek bir etiket. Başlangıç ölçümü ilk
// karesini programınkiyle aynı çalıştırmada ölçer.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication uygulama(argc, argv);
    QWidget pencere;
    pencere.setWindowTitle(QStringLiteral("lorbek"));
    pencere.setGeometry(10, 10, 1280, 720);
    auto* yerlesim = new QVBoxLayout(&pencere);
    auto* etiket = new QLabel(QStringLiteral("Yükleniyor"), &pencere);
    etiket->setAlignment(Qt::AlignCenter);
    yerlesim->addWidget(etiket);
    pencere.show();
    return QApplication::exec();
}
