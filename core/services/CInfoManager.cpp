/*
 * Holds one screen size in an object made on demand. After release() earlier pointers dangle, so
 * fetch it again.
 */
#include "core/services/CInfoManager.h"

namespace {
CInfoManager* g_infoManager = nullptr;
}

CInfoManager* CInfoManager::shareInfoManager() {
    if (!g_infoManager) g_infoManager = new CInfoManager();
    return g_infoManager;
}

void CInfoManager::release() {
    delete g_infoManager;
    g_infoManager = nullptr;
}

void CInfoManager::setScreenSize(int width, int height) {
    if (width < 0 || height < 0) return;
    m_screenWidth = width;
    m_screenHeight = height;
}

float CInfoManager::getScaleRatio(float designWidth, float designHeight) const {
    // With the initial 480 x 800, a 720 x 1280 design gives 0.667 and 0.625, so 0.667.
    float byWidth = static_cast<float>(m_screenWidth) / designWidth;
    float byHeight = static_cast<float>(m_screenHeight) / designHeight;
    return byWidth > byHeight ? byWidth : byHeight;
}
