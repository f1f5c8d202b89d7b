/*
 * Compiles a QML document ahead of need and keeps the compiled component alive. Each setter
 * ignores unchanged values, emits its signal and calls consider. consider starts work only when
 * the object is active, has a source, holds no component and awaits no frame. With a window it
 * first waits for the next swapped frame. start then makes an asynchronous QQmlComponent and
 * relays its status changes as statusChanged.
 */
#include "ComponentPreload.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

ComponentPreload::ComponentPreload(QObject *parent)
    : QObject(parent)
{ }

ComponentPreload::~ComponentPreload() = default;

void ComponentPreload::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    // status reads "none" again from here, hence statusChanged; consider may then begin preparing
    // the new source.
    m_component.reset(); // what was prepared for the old document is let go
    emit sourceChanged();
    emit statusChanged();
    consider();
}

void ComponentPreload::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    consider();
}

void ComponentPreload::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    m_window = window;
    emit windowChanged();
    consider();
}

QString ComponentPreload::status() const
{
    if (!m_component)
        return QStringLiteral("none");
    switch (m_component->status()) {
    case QQmlComponent::Ready:
        return QStringLiteral("ready");
    case QQmlComponent::Error:
        return QStringLiteral("error");
    case QQmlComponent::Null:
    case QQmlComponent::Loading:
        break;
    }
    return QStringLiteral("loading");
}

void ComponentPreload::consider()
{
    if (!m_active || m_source.isEmpty() || m_component || m_waitingForFrame)
        return;
    if (!m_window) {
        start();
        return;
    }
    // frameSwapped comes from the render thread; the start runs here.
    m_waitingForFrame = true;
    // The connection sits in a shared pointer so the lambda can cut itself after the first frame.
    // While it waits, consider does nothing more, and start later reads whichever source is
    // current then.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this, connection] {
            disconnect(*connection);
            m_waitingForFrame = false;
            if (m_active)
                start();
        },
        Qt::QueuedConnection);
    // Asks for a frame, so frameSwapped arrives even when the scene would otherwise stay idle.
    m_window->update();
}

void ComponentPreload::start()
{
    QQmlEngine *engine = qmlEngine(this);
    // Without an engine (an object not made by QML) nothing is prepared.
    if (!engine || m_component)
        return;
    m_component = std::make_unique<QQmlComponent>(engine, m_source, QQmlComponent::Asynchronous);
    const auto reported = [this] {
        if (m_component->isError())
            qWarning().noquote() << "ComponentPreload:" << m_component->errorString();
        emit statusChanged();
    };
    connect(m_component.get(), &QQmlComponent::statusChanged, this, reported);
    // Reported once by hand because the component may already be Ready or in Error when it is
    // made, with no status change to follow.
    reported();
}
