#include "platform/resource_icon.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace velmar {

namespace {

// Qt's own icon of a file reads the file and its @2x companion whole, and works out their format
// by trying its readers, as soon as the icon is made: for the tool bar's buttons that was a
// sizeable part of the program's own start-up, for pictures most screens never show.
class ResourceIconEngine : public QIconEngine {
public:
    explicit ResourceIconEngine(const QString& base) : m_base(base) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const QPixmap& picture = pictureFor(size);
        if (picture.isNull())
            return {};
        QSize actual = picture.size();
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty())
            return {};
        const quint64 key = quint64(actual.width()) << 34 | quint64(actual.height()) << 4 | quint64(mode);
        const auto kept = m_made.constFind(key);
        if (kept != m_made.cend())
            return *kept;
        QPixmap made = pictureFor(size);
        if (made.size() != actual)
            made = made.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Disabled and selected pictures are made by the style, as for any other icon.
        if (mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            made = QApplication::style()->generatedIconPixmap(mode, made, &option);
        }
        m_made.insert(key, made);
        return made;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const bool twice : {false, true})
            if (const QPixmap& picture = read(twice); !picture.isNull())
                sizes << picture.size();
        return sizes;
    }

    QIconEngine* clone() const override { return new ResourceIconEngine(*this); }
    QString key() const override { return QStringLiteral("velmar-resource"); }

private:
    // The smallest picture that covers `size`, else the larger one.
    const QPixmap& pictureFor(const QSize& size)
    {
        const QPixmap& once = read(false);
        if (!once.isNull() && once.width() >= size.width() && once.height() >= size.height())
            return once;
        const QPixmap& twice = read(true);
        return twice.isNull() ? once : twice;
    }

    const QPixmap& read(bool twice)
    {
        Picture& p = twice ? m_twice : m_once;
        if (!p.read) {
            p.read = true;
            const QString file = m_base + (twice ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
            if (QFile::exists(file))
                p.pixmap.load(file, "PNG");
        }
        return p.pixmap;
    }

    struct Picture {
        bool read = false;
        QPixmap pixmap;
    };
    QString m_base;
    Picture m_once, m_twice;
    QHash<quint64, QPixmap> m_made;
};

}  // namespace

QIcon resourceIcon(const QString& base) { return QIcon(new ResourceIconEngine(base)); }

}  // namespace velmar
