package co.quelm.vantor.diy.font.combine;

import com.wq.fyr.harness.CallRecorder;

/** The font editor: told where a dragged label ended, as fractions of the window. */
public final class ActFontDiyCombine {
    private ActFontDiyCombine() {}

    public static void reflashPosistion(String x, String y) {
        CallRecorder.record("ActFontDiyCombine.reflashPosistion " + x + " " + y);
    }
}
