/*
 * Looks up the overlays' words in the translators installed at the moment of the call and copies
 * them into plain structures as UTF-8. A filled structure keeps its words when the language
 * changes, so it has to be fetched again after InstallLanguage.
 */
#include "gui/common/overlay_texts.h"

#include <QCoreApplication>

#include "gui/common/engine_texts.h"

namespace tavolin {

OverlayTexts OverlayTextsShown() {
    auto shown = [](const char* text) {
        return QCoreApplication::translate("tavolin::OverlayControl", text).toStdString();
    };
    OverlayTexts t;
    // The macro leaves the literal as it is and only marks it for Qt's extraction tool, which
    // cannot follow it through the lambda. Its context must equal the one in `shown`, or the
    // lookup fails and the Chinese text comes back.
    t.CellIs = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "1 格 = "));
    t.VelocityName = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "速度"));
    t.AccelerationName = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "加速度"));
    t.VelocityUnit = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", " 长度/时间单位"));
    t.AccelerationUnit = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", " 长度/时间单位²"));
    t.NormalPart = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "法向"));
    t.TangentialPart = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "切向"));
    t.PolygonTitle = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "速度多边形"));
    t.Pole = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "p"));
    // Captures nothing, so it may be called after this function has returned.
    t.ShownNames = [](const std::string& text) { return ElementNamesIn(text).toStdString(); };
    return t;
}

FreeBodyTexts FreeBodyTextsShown() {
    auto shown = [](const char* text) {
        return QCoreApplication::translate("tavolin::OverlayControl", text).toStdString();
    };
    FreeBodyTexts t;
    t.Scale = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "力 1 格 = "));
    t.Reaction = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "反力"));
    t.Inertia = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "惯性力"));
    t.Applied = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "外载荷"));
    t.Balancing = shown(QT_TRANSLATE_NOOP("tavolin::OverlayControl", "平衡力"));
    return t;
}

}  // namespace tavolin
