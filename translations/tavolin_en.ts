<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AnimationExport</name>
    <message>
        <source>生成动画失败。</source>
        <translation>The animation could not be made.</translation>
    </message>
    <message>
        <source>动画只能保存为 .gif 或 .mp4 文件：</source>
        <translation>An animation can only be saved as a .gif or .mp4 file: </translation>
    </message>
    <message>
        <source>机构中没有可以画出的内容。</source>
        <translation>The mechanism has nothing to draw.</translation>
    </message>
    <message>
        <source>动画尺寸应在 16 到 4096 像素之间。</source>
        <translation>The animation&apos;s size must be from 16 to 4096 pixels.</translation>
    </message>
    <message>
        <source>MP4 动画的宽和高应为偶数。</source>
        <translation>An MP4 animation&apos;s width and height must be even.</translation>
    </message>
    <message>
        <source>帧率应在每秒 10 到 60 帧之间。</source>
        <translation>The frame rate must be from 10 to 60 frames a second.</translation>
    </message>
    <message>
        <source>周期数应在 1 到 20 之间。</source>
        <translation>The number of cycles must be from 1 to 20.</translation>
    </message>
    <message>
        <source>机构不能运动。</source>
        <translation>The mechanism cannot move.</translation>
    </message>
    <message>
        <source>不能写入文件：%1（%2）</source>
        <translation>Cannot write the file %1 (%2)</translation>
    </message>
    <message>
        <source>打开文件失败：</source>
        <translation>Could not open the file: </translation>
    </message>
</context>
<context>
    <name>CoreTexts</name>
    <message>
        <source>%1、%2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>杆端点（已知转动）</source>
        <translation>Bar end (known rotation)</translation>
    </message>
    <message>
        <source>RRR 二级杆组</source>
        <translation>RRR dyad</translation>
    </message>
    <message>
        <source>RRP 二级杆组</source>
        <translation>RRP dyad</translation>
    </message>
    <message>
        <source>RPR 二级杆组</source>
        <translation>RPR dyad</translation>
    </message>
    <message>
        <source>PRP 二级杆组</source>
        <translation>PRP dyad</translation>
    </message>
    <message>
        <source>RPP 二级杆组</source>
        <translation>RPP dyad</translation>
    </message>
    <message>
        <source>两已知点定杆</source>
        <translation>Bar through two known points</translation>
    </message>
    <message>
        <source>杆上任意点</source>
        <translation>Point on a bar</translation>
    </message>
    <message>
        <source>由任意点定杆</source>
        <translation>Bar from a point on it</translation>
    </message>
    <message>
        <source>齿轮啮合</source>
        <translation>Gear mesh</translation>
    </message>
    <message>
        <source>行星轮啮合</source>
        <translation>Planet gear mesh</translation>
    </message>
    <message>
        <source>齿轮与杆固联</source>
        <translation>Gear fixed to a bar</translation>
    </message>
    <message>
        <source>中心已知的齿轮</source>
        <translation>Gear on a known centre</translation>
    </message>
    <message>
        <source>固联杆转角</source>
        <translation>Angle of a rigidly connected bar</translation>
    </message>
    <message>
        <source>行星架</source>
        <translation>Planet carrier</translation>
    </message>
    <message>
        <source>未知步骤</source>
        <translation>Unknown step</translation>
    </message>
    <message>
        <source>%1 与%2 长度之和 %3 等于两端点距离 %4（拉直共线）</source>
        <translation>%1 + %2 = %3, equal to the end-to-end distance %4 (stretched in line)</translation>
    </message>
    <message>
        <source>%1 与%2 长度之和 %3 小于两端点距离 %4</source>
        <translation>%1 + %2 = %3, less than the end-to-end distance %4</translation>
    </message>
    <message>
        <source>%1 与%2 长度之差 %3 等于两端点距离 %4（重叠共线）</source>
        <translation>|%1 − %2| = %3, equal to the end-to-end distance %4 (folded in line)</translation>
    </message>
    <message>
        <source>%1 与%2 长度之差 %3 大于两端点距离 %4</source>
        <translation>|%1 − %2| = %3, more than the end-to-end distance %4</translation>
    </message>
    <message>
        <source>%1 长度 %2 等于%3 到%4 销轴所在导路线的距离 %5</source>
        <translation>the length %2 of %1 equals the distance %5 from %3 to the guide line of the pin of %4</translation>
    </message>
    <message>
        <source>%1 长度 %2 小于%3 到%4 销轴所在导路线的距离 %5</source>
        <translation>the length %2 of %1 is less than the distance %5 from %3 to the guide line of the pin of %4</translation>
    </message>
    <message>
        <source>%1 的销轴（%2）到导杆转动中心（%3）的距离 %4 等于偏距 %5</source>
        <translation>the distance %4 from the pin of %1 (%2) to the pivot of the guide bar (%3) equals the offset %5</translation>
    </message>
    <message>
        <source>%1 的销轴（%2）到导杆转动中心（%3）的距离 %4 小于偏距 %5</source>
        <translation>the distance %4 from the pin of %1 (%2) to the pivot of the guide bar (%3) is less than the offset %5</translation>
    </message>
    <message>
        <source>%1 与%2 的导路接近平行：夹角正弦 %3 等于 %4</source>
        <translation>the guides of %1 and %2 are nearly parallel: the sine of their angle, %3, equals %4</translation>
    </message>
    <message>
        <source>%1 与%2 的导路接近平行：夹角正弦 %3 小于 %4</source>
        <translation>the guides of %1 and %2 are nearly parallel: the sine of their angle, %3, is less than %4</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>齿轮啮合检查不通过</source>
        <translation>Gear mesh check failed</translation>
    </message>
    <message>
        <source>啮合检查：%1 与%2 中心距 %3，应为 %4（相差 %5，超过 1%）</source>
        <translation>Mesh check: the centre distance of %1 and %2 is %3 and should be %4 (off by %5, more than 1%)</translation>
    </message>
    <message>
        <source>啮合检查：%1 与%2 节圆速度不一致（%3 与 %4，或其加速度相差超过 1%）</source>
        <translation>Mesh check: the pitch-circle speeds of %1 and %2 do not agree (%3 and %4, or their accelerations differ by more than 1%)</translation>
    </message>
    <message>
        <source>%1 转角 %2</source>
        <translation>%1 at %2</translation>
    </message>
    <message>
        <source>%1 位置 %2</source>
        <translation>%1 at %2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1不能装配：%2</source>
        <translation>%1 cannot be assembled: %2</translation>
    </message>
    <message>
        <source>二级杆组不能装配</source>
        <translation>A dyad cannot be assembled</translation>
    </message>
    <message>
        <source>杆长检查不通过</source>
        <translation>Bar length check failed</translation>
    </message>
    <message>
        <source>杆长检查：%1 长度 %2 与两端点距离 %3 相差 %4，超过 0.1%</source>
        <translation>Bar length check: the length %2 of %1 and the distance %3 between its end points differ by %4, more than 0.1%</translation>
    </message>
    <message>
        <source>固联角检查不通过</source>
        <translation>Fixed angle check failed</translation>
    </message>
    <message>
        <source>固联角检查：%1 与%2 的固联角应为 %3°，现为 %4°（相差超过 0.1%）</source>
        <translation>Fixed angle check: the angle between %1 and %2 should be %3° and is %4° (off by more than 0.1%)</translation>
    </message>
    <message>
        <source>%1 不随代用主动杆%2 转动，无法由它带动</source>
        <translation>%1 does not turn with the substitute driving bar %2 and cannot be driven by it</translation>
    </message>
    <message>
        <source>代用主动杆%1 每步转角超过 5°</source>
        <translation>The substitute driving bar %1 turns more than 5° in one step</translation>
    </message>
    <message>
        <source>机构在此位置不能装配</source>
        <translation>The mechanism cannot be assembled in this position</translation>
    </message>
    <message>
        <source>%1；此时%2</source>
        <translation>%1; at that moment %2</translation>
    </message>
    <message>
        <source>原动件的速度都为零，机构不运动，没有极限位置</source>
        <translation>Every driving member has zero speed: the mechanism does not move and has no limit position</translation>
    </message>
    <message>
        <source>在 %1 步之内没有极限位置</source>
        <translation>No limit position within %1 ticks</translation>
    </message>
    <message>
        <source>没有原动件：请给一根杆、一个滑块或一个齿轮输入运动参数</source>
        <translation>No driving member: give a bar, a slider or a gear its motion</translation>
    </message>
    <message>
        <source>原动件太少：自由度数为 %1，原动件只有 %2 个，还需要 %3 个原动件</source>
        <translation>Too few driving members: %1 degrees of freedom but only %2 driving members; %3 more driving members are needed</translation>
    </message>
    <message>
        <source>原动件太多：自由度数为 %1，原动件却有 %2 个，机构运动不确定或被卡死</source>
        <translation>Too many driving members: %1 degrees of freedom but %2 driving members; the motion is not determined or the mechanism is locked</translation>
    </message>
    <message>
        <source>自由度数与原动件数相等，但余下部分不是由二级杆组组成（例如三级杆组或多杆回路），不能逐组求解</source>
        <translation>The degrees of freedom equal the driving members, but the rest is not made up of dyads (it holds, for example, a triad or a multi-bar loop) and cannot be solved group by group</translation>
    </message>
    <message>
        <source>自由度 %1，原动件 %2 个</source>
        <translation>Degrees of freedom: %1, driving members: %2</translation>
    </message>
    <message>
        <source>%1；未能确定：%2</source>
        <translation>%1; not determined: %2</translation>
    </message>
    <message>
        <source>%1；可能的原因：%2</source>
        <translation>%1; likely cause: %2</translation>
    </message>
    <message>
        <source>机构在当前位置不能装配：%1</source>
        <translation>The mechanism cannot be assembled in its present position: %1</translation>
    </message>
    <message>
        <source>X坐标</source>
        <translation>X coordinate</translation>
    </message>
    <message>
        <source>Y坐标</source>
        <translation>Y coordinate</translation>
    </message>
    <message>
        <source>X方向速度</source>
        <translation>X velocity</translation>
    </message>
    <message>
        <source>Y方向速度</source>
        <translation>Y velocity</translation>
    </message>
    <message>
        <source>速度大小</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>X方向加速度</source>
        <translation>X acceleration</translation>
    </message>
    <message>
        <source>Y方向加速度</source>
        <translation>Y acceleration</translation>
    </message>
    <message>
        <source>加速度大小</source>
        <translation>Acceleration magnitude</translation>
    </message>
    <message>
        <source>角位移</source>
        <translation>Angular displacement</translation>
    </message>
    <message>
        <source>角速度</source>
        <translation>Angular velocity</translation>
    </message>
    <message>
        <source>角加速度</source>
        <translation>Angular acceleration</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Velocity</translation>
    </message>
    <message>
        <source>加速度</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>长度单位</source>
        <translation>length unit</translation>
    </message>
    <message>
        <source>长度单位/时间单位</source>
        <translation>length unit/time unit</translation>
    </message>
    <message>
        <source>长度单位/时间单位²</source>
        <translation>length unit/time unit²</translation>
    </message>
    <message>
        <source>rad/时间单位</source>
        <translation>rad/time unit</translation>
    </message>
    <message>
        <source>rad/时间单位²</source>
        <translation>rad/time unit²</translation>
    </message>
    <message>
        <source>%1 %2（%3）</source>
        <translation>%1 %2 (%3)</translation>
    </message>
    <message>
        <source>时间（时间单位）</source>
        <translation>Time (time unit)</translation>
    </message>
    <message>
        <source>%1 转角（°）</source>
        <translation>%1 angle (°)</translation>
    </message>
    <message>
        <source>%1 位置（长度单位）</source>
        <translation>%1 position (length unit)</translation>
    </message>
    <message>
        <source>满足杆长条件，最短杆为连架杆：曲柄摇杆机构</source>
        <translation>Grashof condition met, the shortest link is a side link: crank-rocker</translation>
    </message>
    <message>
        <source>满足杆长条件，最短杆为机架：双曲柄机构</source>
        <translation>Grashof condition met, the shortest link is the frame: double-crank</translation>
    </message>
    <message>
        <source>满足杆长条件，最短杆为连杆：双摇杆机构</source>
        <translation>Grashof condition met, the shortest link is the coupler: double-rocker</translation>
    </message>
    <message>
        <source>最短杆与最长杆之和等于其余两杆之和：变点机构</source>
        <translation>Shortest plus longest link equal the other two: change-point mechanism</translation>
    </message>
    <message>
        <source>不满足杆长条件，没有曲柄：双摇杆机构</source>
        <translation>Grashof condition not met, no crank: double-rocker</translation>
    </message>
    <message>
        <source>最短杆＋最长杆 = %1，其余两杆之和 = %2</source>
        <translation>Shortest + longest = %1, sum of the other two = %2</translation>
    </message>
    <message>
        <source>曲柄＋偏距 &lt; 连杆：曲柄能整周转动</source>
        <translation>Crank + offset &lt; coupler: the crank turns fully</translation>
    </message>
    <message>
        <source>曲柄＋偏距 ≥ 连杆：曲柄不能整周转动</source>
        <translation>Crank + offset ≥ coupler: the crank cannot turn fully</translation>
    </message>
    <message>
        <source>摆动导杆机构：曲柄（%1），导杆（%2）</source>
        <translation>Oscillating guide-bar mechanism: crank (%1), guide bar (%2)</translation>
    </message>
    <message>
        <source>转动导杆机构：曲柄（%1），导杆（%2）</source>
        <translation>Rotating guide-bar mechanism: crank (%1), guide bar (%2)</translation>
    </message>
    <message>
        <source>曲柄 %1，机架 %2</source>
        <translation>Crank %1, frame %2</translation>
    </message>
    <message>
        <source>滑块行程 H = %1</source>
        <translation>Stroke of the slider H = %1</translation>
    </message>
    <message>
        <source>摇杆摆角 ψ = %1</source>
        <translation>Swing angle of the rocker ψ = %1</translation>
    </message>
    <message>
        <source>导杆摆角 ψ = %1</source>
        <translation>Swing angle of the guide bar ψ = %1</translation>
    </message>
    <message>
        <source>极位夹角 θ = %1，行程速比系数 K = %2</source>
        <translation>Crank angle between the limit positions θ = %1, time ratio K = %2</translation>
    </message>
    <message>
        <source>两个行程的曲柄转角：%1（去程），%2（回程）</source>
        <translation>Crank angles of the two strokes: %1 (forward), %2 (return)</translation>
    </message>
    <message>
        <source>曲柄</source>
        <translation>crank</translation>
    </message>
    <message>
        <source>摇杆</source>
        <translation>rocker</translation>
    </message>
    <message>
        <source>铰链四杆机构：%1（%2），连杆（%3），%4（%5）；主动件为%6</source>
        <translation>Four-bar linkage: %1 (%2), coupler (%3), %4 (%5); the input is %6</translation>
    </message>
    <message>
        <source>机架 %1，%2 %3，连杆 %4，%5 %6</source>
        <translation>frame %1, %2 %3, coupler %4, %5 %6</translation>
    </message>
    <message>
        <source>对心曲柄滑块机构</source>
        <translation>In-line slider-crank</translation>
    </message>
    <message>
        <source>偏置曲柄滑块机构</source>
        <translation>Offset slider-crank</translation>
    </message>
    <message>
        <source>对心摇杆滑块机构</source>
        <translation>In-line rocker-slider</translation>
    </message>
    <message>
        <source>偏置摇杆滑块机构</source>
        <translation>Offset rocker-slider</translation>
    </message>
    <message>
        <source>%1：%2（%3），连杆（%4），滑块（%5）；主动件为%6</source>
        <translation>%1: %2 (%3), coupler (%4), slider (%5); the input is %6</translation>
    </message>
    <message>
        <source>%1 %2，连杆 %3，偏距 %4</source>
        <translation>%1 %2, coupler %3, offset %4</translation>
    </message>
    <message>
        <source>%1 往复摆动：%2 至 %3</source>
        <translation>%1 swings from %2 to %3</translation>
    </message>
    <message>
        <source>最小传动角 γmin = %1（%2）</source>
        <translation>Least transmission angle γmin = %1 (%2)</translation>
    </message>
    <message>
        <source>连杆与从动连架杆在铰链处的夹角 μ（0°～180°）：最小 %1（%2），最大 %3（%4）</source>
        <translation>Angle μ between coupler and output link at their joint (0° to 180°): least %1 (%2), greatest %3 (%4)</translation>
    </message>
    <message>
        <source>变点位置：%1，此时各杆共线，从动件的运动不确定</source>
        <translation>Change points: %1, where the links lie in line and the output&apos;s motion is indeterminate</translation>
    </message>
    <message>
        <source>起点：当前位置</source>
        <translation>Starts where the mechanism stands</translation>
    </message>
    <message>
        <source>起点：%1 的极限位置，工作行程由此开始（%2）</source>
        <translation>Starts at a limit position of %1, where the working stroke begins (%2)</translation>
    </message>
    <message>
        <source>起点：%1 转角 0°</source>
        <translation>Starts at %1 at 0°</translation>
    </message>
    <message>
        <source>传动角恒为 90°</source>
        <translation>Transmission angle 90° in every position</translation>
    </message>
    <message>
        <source>运动到极限位置：%1；%2</source>
        <translation>Limit position reached: %1; %2</translation>
    </message>
    <message>
        <source>→ ∞ 在极限位置</source>
        <translation>→ ∞ at the limit position</translation>
    </message>
    <message>
        <source>%1（极限位置处趋于无穷，该处留空）</source>
        <translation>%1 (unbounded at the limit positions, left empty there)</translation>
    </message>
    <message>
        <source>运动越过极限位置：%1；%2；超出 %3，仍在装配容差之内，继续运动</source>
        <translation>Limit position passed: %1; %2; exceeded by %3, within the assembly tolerance, the motion goes on</translation>
    </message>
    <message>
        <source>%1；%2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 二级杆组（%2）被拖过两种装配形式相遇的位置，不再是按下时的装配形式：轨迹停在此前</source>
        <translation>The %1 group (%2) was dragged past the position where its two branches meet and no longer has the branch it had at the press: the paths stop before it</translation>
    </message>
    <message>
        <source>反力 Fx</source>
        <translation>reaction Fx</translation>
    </message>
    <message>
        <source>反力 Fy</source>
        <translation>reaction Fy</translation>
    </message>
    <message>
        <source>反力大小</source>
        <translation>reaction magnitude</translation>
    </message>
    <message>
        <source>平衡力矩</source>
        <translation>balancing torque</translation>
    </message>
    <message>
        <source>平衡力</source>
        <translation>balancing force</translation>
    </message>
    <message>
        <source>摇动力 Fx</source>
        <translation>shaking force Fx</translation>
    </message>
    <message>
        <source>摇动力 Fy</source>
        <translation>shaking force Fy</translation>
    </message>
    <message>
        <source>摇动力大小</source>
        <translation>shaking force magnitude</translation>
    </message>
    <message>
        <source>对原点的摇动力矩</source>
        <translation>shaking moment about the origin</translation>
    </message>
    <message>
        <source>输入功率</source>
        <translation>input power</translation>
    </message>
    <message>
        <source>机架</source>
        <translation>frame</translation>
    </message>
    <message>
        <source>转动副 %1（%2 作用于 %3）</source>
        <translation>Pin at %1 (%2 on %3)</translation>
    </message>
    <message>
        <source>移动副 %1（%2 作用于 %3）</source>
        <translation>Sliding pair of %1 (%2 on %3)</translation>
    </message>
    <message>
        <source>啮合 %1（%2 作用于 %3）</source>
        <translation>Mesh %1 (%2 on %3)</translation>
    </message>
    <message>
        <source>整个机构</source>
        <translation>Whole mechanism</translation>
    </message>
    <message>
        <source>虚功率校核相对残差</source>
        <translation>virtual power check, relative residual</translation>
    </message>
</context>
<context>
    <name>ElementNames</name>
    <message>
        <source>点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>杆</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>道</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>滑块</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>齿轮</source>
        <translation>Gear</translation>
    </message>
</context>
<context>
    <name>EngineMessages</name>
    <message>
        <source>提醒</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>缺少原动件</source>
        <translation>No driving member.</translation>
    </message>
    <message>
        <source>缺少条件不能分析出结果，很有可能你的系统不是都由二级杆组组成！或者该系统的自由度数比原动件数少</source>
        <translation>Conditions are missing, so no result can be found: most likely your mechanism is not made up entirely of dyads (two-bar groups), or it has fewer degrees of freedom than driving members.</translation>
    </message>
    <message>
        <source>机构太复杂，分析步骤超出了容量（最多500步，每类杆组最多100步），不能分析！</source>
        <translation>The mechanism is too complex: its analysis needs more steps than the plan holds (at most 500 steps, at most 100 for each kind of group). It cannot be analysed.</translation>
    </message>
    <message>
        <source>在本情况下，不能使用往返模式！</source>
        <translation>The reciprocating mode cannot be used in this case.</translation>
    </message>
    <message>
        <source>选中了一根杆！</source>
        <translation>A bar is selected.</translation>
    </message>
    <message>
        <source>该两根杆已经固连,无需再固连！</source>
        <translation>These two bars are already rigidly connected; there is no need to connect them again.</translation>
    </message>
    <message>
        <source>两根杆固连操作成功！</source>
        <translation>The two bars are now rigidly connected.</translation>
    </message>
    <message>
        <source>选中了一个齿轮！</source>
        <translation>A gear is selected.</translation>
    </message>
    <message>
        <source>你换了一个齿轮</source>
        <translation>You picked another gear.</translation>
    </message>
    <message>
        <source>你换了一根杆！</source>
        <translation>You picked another bar.</translation>
    </message>
    <message>
        <source>该杆和齿轮已经固连！</source>
        <translation>This bar and the gear are already rigidly connected.</translation>
    </message>
    <message>
        <source>该干和齿轮已经固连！</source>
        <translation>This bar and the gear are already rigidly connected.</translation>
    </message>
    <message>
        <source>该杆和齿轮无法固连,只有齿轮的中心在杆上的情况才能固连！</source>
        <translation>This bar and the gear cannot be rigidly connected: a gear can only be connected to a bar that its centre lies on.</translation>
    </message>
    <message>
        <source>操作成功！齿轮和杆已经固连！</source>
        <translation>Done: the gear and the bar are now rigidly connected.</translation>
    </message>
    <message>
        <source>滑块%1在哪个滑道上？</source>
        <translation>Which slide track is %1 on?</translation>
    </message>
    <message>
        <source>步长必须在0.01°与10°之间！</source>
        <translation>The step must lie between 0.01° and 10°.</translation>
    </message>
    <message>
        <source>构件的位置只能给两个或三个。</source>
        <translation>Give two or three positions of the body.</translation>
    </message>
    <message>
        <source>构件上的两点重合：请给出两个不同的点。</source>
        <translation>The two points of the body coincide: give two different points.</translation>
    </message>
    <message>
        <source>有一个位置中两点的距离与第一个位置不同：构件不能变形。</source>
        <translation>In one position the two points are not as far apart as in the first: the body cannot change its shape.</translation>
    </message>
    <message>
        <source>两个活动铰链重合：请给出两个不同的点。</source>
        <translation>The two moving pivots coincide: give two different points.</translation>
    </message>
    <message>
        <source>有两个位置相同：活动铰链在这两个位置重合。</source>
        <translation>Two positions are the same: the moving pivots coincide in them.</translation>
    </message>
    <message>
        <source>活动铰链的三个位置在一条直线上：垂直平分线不相交，找不到固定铰链。</source>
        <translation>The three positions of a moving pivot lie on a line: the bisectors do not meet and there is no fixed pivot.</translation>
    </message>
    <message>
        <source>固定铰链与另一铰链重合，得不到四杆机构。</source>
        <translation>A fixed pivot coincides with another pivot: there is no four-bar.</translation>
    </message>
    <message>
        <source>曲柄在相邻两个位置之间转动时机构经过极限位置，不能在一个连续的装配分支上依次到达各位置。</source>
        <translation>Between two positions the crank&apos;s turn passes a limit position: the positions cannot be reached in order on one continuous branch.</translation>
    </message>
    <message>
        <source>有一个位置只能在另一个装配分支上达到。</source>
        <translation>One position can only be reached on the other branch.</translation>
    </message>
    <message>
        <source>自变量的范围为空：终值必须大于初值。</source>
        <translation>The range of x is empty: the last value must be greater than the first.</translation>
    </message>
    <message>
        <source>输入角与输出角的变化范围不能为零。</source>
        <translation>The input and output travels must not be zero.</translation>
    </message>
    <message>
        <source>机架长度必须大于零。</source>
        <translation>The frame length must be greater than zero.</translation>
    </message>
    <message>
        <source>函数在自变量范围的两端无定义或相等，不能换算成输出角。</source>
        <translation>The function is undefined or equal at the two ends of the range and cannot be mapped onto the output angle.</translation>
    </message>
    <message>
        <source>函数在自变量范围内有无定义的点。</source>
        <translation>The function is undefined somewhere in the range.</translation>
    </message>
    <message>
        <source>精确点必须是三个。</source>
        <translation>There must be three precision points.</translation>
    </message>
    <message>
        <source>精确点在自变量范围之外。</source>
        <translation>A precision point lies outside the range.</translation>
    </message>
    <message>
        <source>三个精确点的方程组奇异：请另选精确点或角度范围。</source>
        <translation>The equations of the three precision points are singular: choose other precision points or angle ranges.</translation>
    </message>
    <message>
        <source>由精确点求得的连杆长度不是实数：得不到四杆机构。</source>
        <translation>The coupler length from the precision points is not real: there is no four-bar.</translation>
    </message>
    <message>
        <source>求得的机构在第一个精确点处不能装配。</source>
        <translation>The linkage found cannot be assembled at the first precision point.</translation>
    </message>
    <message>
        <source>三个精确点不在同一个装配分支上：请另选精确点或角度范围。</source>
        <translation>The three precision points do not lie on one branch: choose other precision points or angle ranges.</translation>
    </message>
    <message>
        <source>在自变量范围内机构经过极限位置，不能连续地实现这个函数。</source>
        <translation>Within the range the linkage passes a limit position and cannot generate the function continuously.</translation>
    </message>
    <message>
        <source>在给定的机架长度下得不到曲柄摇杆机构：以摇杆铰链为圆心、机架长为半径的圆与 θ 圆上可放曲柄铰链的圆弧不相交。</source>
        <translation>No crank-rocker with this frame length: the circle of the frame length about the rocker pivot does not meet the arcs of the θ-circle where the crank pivot may lie.</translation>
    </message>
    <message>
        <source>摇杆摆角与行程速比系数 K 之下，θ 圆上没有能得到曲柄摇杆机构的曲柄铰链位置。</source>
        <translation>For this swing and time-ratio coefficient K no place of the crank pivot on the θ-circle gives a crank-rocker.</translation>
    </message>
    <message>
        <source>对心曲柄滑块机构（偏距为零）的连杆长度不由行程和 K 确定，请给出偏距。</source>
        <translation>An in-line slider-crank (zero offset) has a coupler length that stroke and K do not fix: give an offset.</translation>
    </message>
    <message>
        <source>对心曲柄滑块机构（偏距为零）没有急回特性：行程速比系数 K 只能为 1。</source>
        <translation>An in-line slider-crank (zero offset) has no quick return: K can only be 1.</translation>
    </message>
    <message>
        <source>偏置曲柄滑块机构总有急回特性：行程速比系数 K 为 1 时偏距必须为零。</source>
        <translation>An offset slider-crank always has a quick return: with K = 1 the offset must be zero.</translation>
    </message>
    <message>
        <source>偏距太大：θ 圆上没有与行程线相距为偏距的点，得不到曲柄滑块机构。</source>
        <translation>The offset is too large: no point of the θ-circle lies that far from the line of stroke, so there is no slider-crank.</translation>
    </message>
    <message>
        <source>导杆机构的行程速比系数 K 为 1 时曲柄长度为零：K 必须大于 1。</source>
        <translation>With K = 1 the guide-bar mechanism&apos;s crank has zero length: K must be greater than 1.</translation>
    </message>
    <message>
        <source>步长必须在0.01与10（长度单位）之间！</source>
        <translation>The step must lie between 0.01 and 10 (length units).</translation>
    </message>
    <message>
        <source>原动件数多于机构的自由度数，不能进行力分析！</source>
        <translation>The mechanism has more driving members than degrees of freedom: its forces cannot be analysed!</translation>
    </message>
    <message>
        <source>有构件的运动不是由分析步骤确定的，不能进行力分析！</source>
        <translation>The motion of some member is not determined by the analysis steps: its forces cannot be analysed!</translation>
    </message>
    <message>
        <source>机构处在极限位置，运动副反力无穷大，此位置没有力分析结果。</source>
        <translation>The mechanism is at a limit position: the reactions in its pairs are unbounded, and there is no force analysis at this position.</translation>
    </message>
    <message>
        <source>第%1步的杆组不是静定的，不能用本方法进行力分析！</source>
        <translation>The group of step %1 is not statically determinate: this method cannot analyse its forces!</translation>
    </message>
</context>
<context>
    <name>ExampleTexts</name>
    <message>
        <source>弯杆机构：曲柄20与臂杆20在曲柄销处成直角固连，构成一根弯杆，臂端绕机架铰链作整周转动，通过连杆61带动摇杆59摆动。</source>
        <translation>Bent crank: a crank of 20 and an arm of 20 welded at right angles at the crank pin make one bent bar, whose arm end turns fully about the frame pivot and, through a coupler of 61, swings a rocker of 59.</translation>
    </message>
    <message>
        <source>曲柄摇杆机构：机架60，曲柄20，连杆60，摇杆52。最短杆为曲柄且满足杆长条件（20＋60＜60＋52），曲柄整周转动，摇杆往复摆动。</source>
        <translation>Crank-rocker: frame 60, crank 20, coupler 60, rocker 52. The shortest link is the crank and the Grashof condition holds (20 + 60 &lt; 60 + 52): the crank turns fully and the rocker swings to and fro.</translation>
    </message>
    <message>
        <source>双曲柄机构：机架20为最短杆，两连架杆40与64都能整周转动。主动曲柄匀速转动时，从动曲柄作变速转动。</source>
        <translation>Double crank: the frame of 20 is the shortest link, and both side links, 40 and 64, turn fully. While the driving crank turns evenly, the driven crank turns at a varying speed.</translation>
    </message>
    <message>
        <source>定轴轮系：三个外啮合齿轮，直径40、60、30，中心固定。主动轮转速为1时，中间轮转速为－2/3，末轮转速为4/3，中间轮只改变转向，不改变传动比。</source>
        <translation>Ordinary gear train: three external gears of diameters 40, 60 and 30 on fixed centres. With the driving gear at speed 1, the middle gear turns at −2/3 and the last at 4/3: the middle gear changes only the sense of turning, not the ratio.</translation>
    </message>
    <message>
        <source>偏置曲柄滑块机构：曲柄20，连杆50，偏距10。滑块往返行程的时间不相等，机构有急回特性。</source>
        <translation>Offset slider-crank: crank 20, coupler 50, offset 10. The slider&apos;s forward and return strokes take unequal times: the mechanism has a quick return.</translation>
    </message>
    <message>
        <source>行星轮系：太阳轮直径40固定不动（主动件，角速度0），系杆30为主动件，行星轮直径20与太阳轮外啮合、与直径80的内齿圈内啮合。系杆转速为1时，行星轮转速为3，内齿圈转速为1.5。</source>
        <translation>Planetary gear train: the sun gear of diameter 40 stands still (a driving member at angular velocity 0), the carrier of 30 drives, and the planet of diameter 20 meshes outside the sun and inside a ring gear of diameter 80. With the carrier at speed 1 the planet turns at 3 and the ring gear at 1.5.</translation>
    </message>
    <message>
        <source>摆动导杆机构：曲柄30，机架40，导杆80。曲柄上的滑块沿导杆滑动，带动导杆往复摆动，工作行程慢、回程快，这就是急回运动。</source>
        <translation>Oscillating guide-bar mechanism: crank 30, frame 40, guide bar 80. The slider on the crank slides along the guide bar and swings it to and fro, slowly on the working stroke and fast on the return: a quick-return motion.</translation>
    </message>
    <message>
        <source>正弦机构（苏格兰轭）：曲柄20匀速转动，曲柄销上的滑块在轭的外伸杆上滑动，轭沿水平滑道移动，其位移与曲柄转角的余弦成正比。</source>
        <translation>Scotch yoke: the crank of 20 turns evenly, the slider on the crank pin slides along the yoke&apos;s extension bar, and the yoke moves along a horizontal track, its displacement proportional to the cosine of the crank angle.</translation>
    </message>
    <message>
        <source>六杆机构：在曲柄摇杆机构连杆的中点上接一个二级杆组（杆70、摇杆70），连杆点的轨迹带动第二个摇杆摆动。</source>
        <translation>Six-bar linkage: a dyad (bar 70, rocker 70) joined at the middle of a crank-rocker&apos;s coupler; the coupler point&apos;s path swings a second rocker.</translation>
    </message>
    <message>
        <source>滑块驱动的曲柄滑块机构：滑块为主动件，经连杆50推动曲柄20转动。连杆与曲柄共线时机构不能再装配，请打开往返模式，滑块到达极限位置后自动返回。</source>
        <translation>Slider-driven slider-crank: the slider drives and, through a coupler of 50, turns a crank of 20. When coupler and crank stand in line the mechanism cannot be assembled further: switch on the reciprocating mode and the slider turns back at its limit position.</translation>
    </message>
    <message>
        <source>曲柄压力机：曲柄30，连杆50，滑块（冲头）沿水平滑道移动。曲柄2千克、连杆3千克、冲头10千克，计重力；曲柄转角从200°到340°为工作行程，冲头受1000牛的工作阻力。长度单位为毫米，时间单位为秒。</source>
        <translation>Crank press: crank 30, connecting rod 50, the slider (the ram) moving along a horizontal track. Crank 2 kg, rod 3 kg, ram 10 kg, under gravity; from 200° to 340° of the crank is the working stroke, where the ram meets a working resistance of 1000 N. Lengths in millimetres, time in seconds.</translation>
    </message>
    <message>
        <source>重力作用下的曲柄摇杆机构：机架60，曲柄20，连杆60，摇杆52，长度单位为厘米。曲柄1千克，连杆3千克（质心在距第一端25、偏上5处），摇杆2千克，计重力。</source>
        <translation>Crank-rocker under gravity: frame 60, crank 20, coupler 60, rocker 52, lengths in centimetres. Crank 1 kg, coupler 3 kg (its centre of mass 25 from its first end and 5 above it), rocker 2 kg, under gravity.</translation>
    </message>
</context>
<context>
    <name>FileLineMessages</name>
    <message>
        <source>第 %1 行（%2）：%3</source>
        <translation>Line %1 (%2): %3</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>第 %1 项的引号没有结束，文件不完整。</source>
        <translation>the quotation mark of item %1 is not closed; the file is incomplete.</translation>
    </message>
    <message>
        <source>第 %1 项的引号之后有多余的字符。</source>
        <translation>item %1 has more characters after its closing quotation mark.</translation>
    </message>
    <message>
        <source>第 %1 项应为整数，读到的是“%2”。</source>
        <translation>item %1 should be a whole number; it reads “%2”.</translation>
    </message>
    <message>
        <source>第 %1 项应为数值，读到的是“%2”。</source>
        <translation>item %1 should be a number; it reads “%2”.</translation>
    </message>
    <message>
        <source>第 %1 项应为 #TRUE# 或 #FALSE#，读到的是“%2”。</source>
        <translation>item %1 should be #TRUE# or #FALSE#; it reads “%2”.</translation>
    </message>
    <message>
        <source>第 %1 项不是有效的 GBK 文字。</source>
        <translation>item %1 is not valid GBK text.</translation>
    </message>
    <message>
        <source>第 %1 项指向%2，但文件中没有%3。</source>
        <translation>item %1 refers to %2, but the file has no %3 at all.</translation>
    </message>
    <message>
        <source>第 %1 项的%2编号 %3 不在 %4 到 %5 之间。</source>
        <translation>item %1: the %2 number %3 is not between %4 and %5.</translation>
    </message>
    <message>
        <source>应有 %1 项，只有 %2 项。</source>
        <translation>it should have %1 items but has only %2.</translation>
    </message>
    <message>
        <source>应有 %1 项，却有 %2 项。</source>
        <translation>it should have %1 items but has %2.</translation>
    </message>
    <message>
        <source>这一行应只有%1一项，却有 %2 项。</source>
        <translation>this line should hold only one item, the %1, but has %2.</translation>
    </message>
    <message>
        <source>备注不是有效的 GBK 文字。</source>
        <translation>the remark is not valid GBK text.</translation>
    </message>
    <message>
        <source>文件不完整，缺少%1。</source>
        <translation>the file is incomplete: the %1 is missing.</translation>
    </message>
    <message>
        <source>空行，这里应为%1。</source>
        <translation>the line is empty; the %1 should be here.</translation>
    </message>
    <message>
        <source>%1应为整数，读到的是“%2”。</source>
        <translation>the %1 should be a whole number; it reads “%2”.</translation>
    </message>
    <message>
        <source>%1不能为负数（%2）。</source>
        <translation>the %1 cannot be negative (%2).</translation>
    </message>
    <message>
        <source>%1 %2 超过上限 %3。</source>
        <translation>the %1, %2, is more than the limit of %3.</translation>
    </message>
    <message>
        <source>点的个数</source>
        <translation>number of points</translation>
    </message>
    <message>
        <source>任意点的个数</source>
        <translation>number of arbitrary points</translation>
    </message>
    <message>
        <source>杆的个数</source>
        <translation>number of bars</translation>
    </message>
    <message>
        <source>滑块的个数</source>
        <translation>number of sliders</translation>
    </message>
    <message>
        <source>杆杆固联的个数</source>
        <translation>number of rigid bar connections</translation>
    </message>
    <message>
        <source>齿轮的个数</source>
        <translation>number of gears</translation>
    </message>
    <message>
        <source>齿轮固联的个数</source>
        <translation>number of gear-to-bar connections</translation>
    </message>
    <message>
        <source>齿轮啮合的个数</source>
        <translation>number of gear meshes</translation>
    </message>
    <message>
        <source>主动杆的个数</source>
        <translation>number of driving bars</translation>
    </message>
    <message>
        <source>主动滑块的个数</source>
        <translation>number of driving sliders</translation>
    </message>
    <message>
        <source>主动齿轮的个数</source>
        <translation>number of driving gears</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>remark</translation>
    </message>
    <message>
        <source>点</source>
        <translation>point</translation>
    </message>
    <message>
        <source>杆</source>
        <translation>bar</translation>
    </message>
    <message>
        <source>滑块</source>
        <translation>slider</translation>
    </message>
    <message>
        <source>齿轮</source>
        <translation>gear</translation>
    </message>
    <message>
        <source>%1 的数据</source>
        <translation>data of %1</translation>
    </message>
    <message>
        <source>扩展部分的标记行应为“#EXTENSION,名称,版本”，读到的是“%1”。</source>
        <translation>an extension section’s marker line should be “#EXTENSION,name,version”; it reads “%1”.</translation>
    </message>
    <message>
        <source>扩展部分“%1”的版本应为正整数，读到的是“%2”。</source>
        <translation>the version of extension section “%1” should be a positive whole number; it reads “%2”.</translation>
    </message>
    <message>
        <source>扩展部分“%1”没有结束行“#END”，文件不完整。</source>
        <translation>extension section “%1” has no closing line “#END”: the file is incomplete.</translation>
    </message>
    <message>
        <source>力学数据（dynamics）出现了两次。</source>
        <translation>the dynamics data (dynamics) appear twice.</translation>
    </message>
    <message>
        <source>文件在扩展部分之后还有多余的内容。</source>
        <translation>the file has more content after its extension sections.</translation>
    </message>
    <message>
        <source>力学数据中不认识的记录“%1”。</source>
        <translation>unknown record “%1” in the dynamics data.</translation>
    </message>
    <message>
        <source>记录“%1”应有 %2 项，读到 %3 项。</source>
        <translation>record “%1” should have %2 items; it has %3.</translation>
    </message>
    <message>
        <source>第 %1 项：%2 %3 不存在。</source>
        <translation>item %1: %2 %3 does not exist.</translation>
    </message>
    <message>
        <source>第 %1 项：%2不能为负数。</source>
        <translation>item %1: the %2 cannot be negative.</translation>
    </message>
    <message>
        <source>第 %1 项的长度单位应为 mm、cm 或 m，读到的是“%2”。</source>
        <translation>item %1, the length unit, should be mm, cm or m; it reads “%2”.</translation>
    </message>
    <message>
        <source>第 %1 项：时间单位必须大于零。</source>
        <translation>item %1: the time unit must be greater than zero.</translation>
    </message>
    <message>
        <source>第 %1 项：压力角应在 0 到 π/2 之间。</source>
        <translation>item %1: the pressure angle must lie between 0 and π/2.</translation>
    </message>
    <message>
        <source>第 %1 项应为 bar 或 gear，读到的是“%2”。</source>
        <translation>item %1 should be bar or gear; it reads “%2”.</translation>
    </message>
    <message>
        <source>啮合</source>
        <translation>mesh</translation>
    </message>
    <message>
        <source>质量</source>
        <translation>mass</translation>
    </message>
    <message>
        <source>转动惯量</source>
        <translation>moment of inertia</translation>
    </message>
    <message>
        <source>工作阻力</source>
        <translation>working resistance</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>找不到文件“%1”。</source>
        <translation>The file “%1” was not found.</translation>
    </message>
    <message>
        <source>无法打开文件“%1”：%2。</source>
        <translation>Cannot open the file “%1”: %2.</translation>
    </message>
    <message>
        <source>“%1”是一个文件夹，不是文件。</source>
        <translation>“%1” is a folder, not a file.</translation>
    </message>
    <message>
        <source>文件“%1”太大，不是机械运动分析文件。</source>
        <translation>The file “%1” is too large to be a mechanism file.</translation>
    </message>
    <message>
        <source>读取文件“%1”时出错：%2。</source>
        <translation>Error while reading the file “%1”: %2.</translation>
    </message>
    <message>
        <source>无法保存文件“%1”：%2。</source>
        <translation>Cannot save the file “%1”: %2.</translation>
    </message>
    <message>
        <source>第 %1 行：不是机械运动分析文件：第一行应为以“@”开头的备注，或点的个数。</source>
        <translation>Line %1: this is not a mechanism file: the first line must be a remark beginning with “@”, or the number of points.</translation>
    </message>
    <message>
        <source>第 %1 行：文件是空的，不是机械运动分析文件。</source>
        <translation>Line %1: the file is empty; it is not a mechanism file.</translation>
    </message>
    <message>
        <source>第 %1 行：文件在主动齿轮之后还有多余的内容。</source>
        <translation>Line %1: the file goes on after the driving gears.</translation>
    </message>
    <message>
        <source>文件或文件夹不存在</source>
        <translation>the file or folder does not exist</translation>
    </message>
    <message>
        <source>没有权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>超出磁盘配额</source>
        <translation>the disk quota is exceeded</translation>
    </message>
    <message>
        <source>磁盘是只读的</source>
        <translation>the disk is read-only</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>路径中有一级不是文件夹</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>文件名太长</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>读写错误</source>
        <translation>a read or write error</translation>
    </message>
    <message>
        <source>打开的文件太多</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>系统错误 %1（%2）</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
</context>
<context>
    <name>FileRecordNames</name>
    <message>
        <source>任意点</source>
        <translation>Arbitrary point</translation>
    </message>
    <message>
        <source>固联</source>
        <translation>Rigid connection</translation>
    </message>
    <message>
        <source>齿轮固联</source>
        <translation>Gear connection</translation>
    </message>
    <message>
        <source>啮合</source>
        <translation>Mesh</translation>
    </message>
    <message>
        <source>主动杆</source>
        <translation>Driving bar</translation>
    </message>
    <message>
        <source>主动滑块</source>
        <translation>Driving slider</translation>
    </message>
    <message>
        <source>主动齿轮</source>
        <translation>Driving gear</translation>
    </message>
</context>
<context>
    <name>PictureExport</name>
    <message>
        <source>图片只能保存为 .png 或 .svg 文件：</source>
        <translation>A picture can only be saved as a .png or .svg file: </translation>
    </message>
    <message>
        <source>机构中没有可以画出的内容。</source>
        <translation>The mechanism has nothing to draw.</translation>
    </message>
    <message>
        <source>图片尺寸不合适。</source>
        <translation>The picture size is not suitable.</translation>
    </message>
    <message>
        <source>生成图片失败。</source>
        <translation>The picture could not be made.</translation>
    </message>
    <message>
        <source>不能写入文件：%1（%2）</source>
        <translation>Cannot write the file %1 (%2)</translation>
    </message>
    <message>
        <source>打开文件失败：</source>
        <translation>Could not open the file: </translation>
    </message>
    <message>
        <source>不能画出叠加内容：</source>
        <translation>Cannot draw the overlays: </translation>
    </message>
    <message>
        <source>不能画出叠加内容：机构在初始位置不能分析。</source>
        <translation>Cannot draw the overlays: the mechanism cannot be analysed at its first position.</translation>
    </message>
    <message>
        <source>机构中没有这根杆：%1</source>
        <translation>The mechanism has no bar %1.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>表中没有可以保存的数值。</source>
        <translation>The table holds no values to save.</translation>
    </message>
    <message>
        <source>保存为CSV文件...</source>
        <translation>Save as CSV File...</translation>
    </message>
    <message>
        <source>保存为CSV文件</source>
        <translation>Save as CSV File</translation>
    </message>
    <message>
        <source>CSV 文件(*.csv)|*.csv</source>
        <translation>CSV files (*.csv)|*.csv</translation>
    </message>
    <message>
        <source>保存CSV文件失败：</source>
        <translation>Could not save the CSV file: </translation>
    </message>
    <message>
        <source>运动线图</source>
        <translation>Cycle Diagram</translation>
    </message>
    <message>
        <source>这个构件在一个运动周期中的运动线图</source>
        <translation>Diagram of this element over one whole cycle</translation>
    </message>
    <message>
        <source>该文件已经存在，要覆盖吗？</source>
        <translation>The file already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>不能写入文件：%1（%2）</source>
        <translation>Cannot write the file %1 (%2)</translation>
    </message>
    <message>
        <source>保存为CSV文件（每行一个数值）...</source>
        <translation>Save as CSV File, One Value a Row...</translation>
    </message>
</context>
<context>
    <name>ReportText</name>
    <message>
        <source>机构分析报告</source>
        <translation>Mechanism Analysis Report</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>机构简图</source>
        <translation>Drawing of the mechanism</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Remark</translation>
    </message>
    <message>
        <source>（没有备注）</source>
        <translation>(no remark)</translation>
    </message>
    <message>
        <source>构件与参数</source>
        <translation>Elements and parameters</translation>
    </message>
    <message>
        <source>构件</source>
        <translation>Element</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>原动件</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>固定点 (%1, %2)</source>
        <translation>Fixed pivot (%1, %2)</translation>
    </message>
    <message>
        <source>活动点 (%1, %2)</source>
        <translation>Moving point (%1, %2)</translation>
    </message>
    <message>
        <source>%1—%2，长度 %3，方位角 %4°</source>
        <translation>%1—%2, length %3, direction %4°</translation>
    </message>
    <message>
        <source>滑道 %1—%2，长度 %3</source>
        <translation>Slide track %1—%2, length %3</translation>
    </message>
    <message>
        <source>在 %1 上，位置 %2</source>
        <translation>On %1, position %2</translation>
    </message>
    <message>
        <source>中心 %1，节圆半径 %2</source>
        <translation>Centre %1, pitch radius %2</translation>
    </message>
    <message>
        <source>ω = %1 rad/时间单位</source>
        <translation>ω = %1 rad/time unit</translation>
    </message>
    <message>
        <source>v = %1 长度单位/时间单位</source>
        <translation>v = %1 length unit/time unit</translation>
    </message>
    <message>
        <source>机构组成</source>
        <translation>Structure of the mechanism</translation>
    </message>
    <message>
        <source>自由度 F = 3n − 2P&lt;sub&gt;L&lt;/sub&gt; − P&lt;sub&gt;H&lt;/sub&gt; = 3×%1 − 2×%2 − %3 = &lt;b&gt;%4&lt;/b&gt;（活动构件 %1 个，转动副 %5 个，移动副 %6 个，高副 %3 个）</source>
        <translation>Degrees of freedom F = 3n − 2P&lt;sub&gt;L&lt;/sub&gt; − P&lt;sub&gt;H&lt;/sub&gt; = 3×%1 − 2×%2 − %3 = &lt;b&gt;%4&lt;/b&gt; (%1 moving links, %5 revolute pairs, %6 prismatic pairs, %3 higher pairs)</translation>
    </message>
    <message>
        <source>原动件 0 个</source>
        <translation>No driving member</translation>
    </message>
    <message>
        <source>原动件 %1 个：%2</source>
        <translation>%1 driving member(s): %2</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>杆组类型</source>
        <translation>Group kind</translation>
    </message>
    <message>
        <source>确定的元素</source>
        <translation>Determines</translation>
    </message>
    <message>
        <source>需要的已知元素</source>
        <translation>Needs known</translation>
    </message>
    <message>
        <source>回路特性</source>
        <translation>Loop figures</translation>
    </message>
    <message>
        <source>机构中没有可识别的铰链四杆、曲柄滑块或导杆回路。</source>
        <translation>The mechanism has no four-bar, slider-crank or guide-bar loop to recognise.</translation>
    </message>
    <message>
        <source>运动线图</source>
        <translation>Cycle Diagram</translation>
    </message>
    <message>
        <source>%1 个位置的运动参数</source>
        <translation>The motion at %1 positions</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>报告只能保存为 .pdf 文件：</source>
        <translation>A report can only be saved as a .pdf file: </translation>
    </message>
    <message>
        <source>机构中没有可以画出的内容。</source>
        <translation>The mechanism has nothing to draw.</translation>
    </message>
    <message>
        <source>机构不能分析：</source>
        <translation>The mechanism cannot be analysed: </translation>
    </message>
    <message>
        <source>机构在初始位置不能分析。</source>
        <translation>The mechanism cannot be analysed at its initial position.</translation>
    </message>
    <message>
        <source>机构中没有这根杆：%1</source>
        <translation>The mechanism has no bar %1.</translation>
    </message>
    <message>
        <source>打开文件失败：</source>
        <translation>Could not open the file: </translation>
    </message>
    <message>
        <source>不能写入文件：%1（%2）</source>
        <translation>Cannot write the file %1 (%2)</translation>
    </message>
    <message>
        <source>生成报告失败。</source>
        <translation>The report could not be made.</translation>
    </message>
</context>
<context>
    <name>tavolin::AboutWindow</name>
    <message>
        <source>软件说明</source>
        <translation>About Tavolin</translation>
    </message>
    <message>
        <source>版本 2.0版</source>
        <translation>Version 2.0</translation>
    </message>
    <message>
        <source>平面机构运动分析的教学程序：画出机构，给定主动件，观看它的运动，查看各点、各杆和各齿轮的运动曲线与轨迹。</source>
        <translation>A teaching program for the kinematic analysis of planar mechanisms: draw a mechanism, give its driving members, watch it move, and look at the motion curves and paths of its points, bars and gears.</translation>
    </message>
    <message>
        <source>Tavolin 项目组编写，
供机械原理课程教学使用。</source>
        <translation>Written by the Tavolin project team
for courses in the theory of machines.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>系统信息(&amp;S)...</source>
        <translation>&amp;System Info...</translation>
    </message>
    <message>
        <source>此时系统信息不可用</source>
        <translation>System information is not available at this time.</translation>
    </message>
    <message>
        <source>许可证：GPL-3.0-or-later</source>
        <translation>Licence: GPL-3.0-or-later</translation>
    </message>
    <message>
        <source>GNU 通用公共许可证第 3 版或（由你选择）任何更新的版本，全文见随程序发布的 LICENSE 文件。</source>
        <translation>GNU General Public License, version 3 or (at your option) any later version; the full text is in the LICENSE file distributed with the program.</translation>
    </message>
</context>
<context>
    <name>tavolin::AngularCurveWindow</name>
    <message>
        <source>角位移曲线</source>
        <translation>Angular displacement</translation>
    </message>
    <message>
        <source>杆的角位移曲线</source>
        <translation>Angular displacement of the bar</translation>
    </message>
    <message>
        <source>齿轮的角位移曲线</source>
        <translation>Angular displacement of the gear</translation>
    </message>
    <message>
        <source>角位移大小：</source>
        <translation>Angular displacement:</translation>
    </message>
    <message>
        <source>角速度曲线</source>
        <translation>Angular velocity</translation>
    </message>
    <message>
        <source>杆的角速度曲线</source>
        <translation>Angular velocity of the bar</translation>
    </message>
    <message>
        <source>齿轮的角速度曲线</source>
        <translation>Angular velocity of the gear</translation>
    </message>
    <message>
        <source>角速度大小：</source>
        <translation>Angular velocity:</translation>
    </message>
    <message>
        <source>角加速度曲线</source>
        <translation>Angular acceleration</translation>
    </message>
    <message>
        <source>杆的角加速度曲线</source>
        <translation>Angular acceleration of the bar</translation>
    </message>
    <message>
        <source>齿轮的角加速度曲线</source>
        <translation>Angular acceleration of the gear</translation>
    </message>
    <message>
        <source>角加速度大小:</source>
        <translation>Angular acceleration:</translation>
    </message>
    <message>
        <source>齿轮的信息</source>
        <translation>Gear</translation>
    </message>
</context>
<context>
    <name>tavolin::AnimationDialog</name>
    <message>
        <source>导出动画</source>
        <translation>Export Animation</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source> 像素</source>
        <translation> pixels</translation>
    </message>
    <message>
        <source>尺寸（宽×高）：</source>
        <translation>Size (width × height):</translation>
    </message>
    <message>
        <source> 帧/秒</source>
        <translation> frames/s</translation>
    </message>
    <message>
        <source>帧率：</source>
        <translation>Frame rate:</translation>
    </message>
    <message>
        <source>周期数：</source>
        <translation>Cycles:</translation>
    </message>
    <message>
        <source>导 出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tavolin::ArbPointDialog</name>
    <message>
        <source>输入任意点</source>
        <translation>Arbitrary point</translation>
    </message>
    <message>
        <source>输入距离：</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>它所在的杆的长度是:</source>
        <translation>Length of its bar:</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>你不需输入必要的参数</source>
        <translation>You must enter the value.</translation>
    </message>
    <message>
        <source>提醒！</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>你输入的参数是不合理的！</source>
        <translation>The value you entered is not valid.</translation>
    </message>
</context>
<context>
    <name>tavolin::BarDialog</name>
    <message>
        <source>输入杆长</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>输入该杆的长度：</source>
        <translation>Length of the bar:</translation>
    </message>
    <message>
        <source>输入该杆的角速度：</source>
        <translation>Angular velocity:</translation>
    </message>
    <message>
        <source>输入该杆的角加速度：</source>
        <translation>Angular acceleration:</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>一般杆</source>
        <translation>Ordinary bar</translation>
    </message>
    <message>
        <source>主动杆</source>
        <translation>Driving bar</translation>
    </message>
</context>
<context>
    <name>tavolin::CurveWindow</name>
    <message>
        <source>取消数值解</source>
        <translation>Hide values</translation>
    </message>
    <message>
        <source>数值解</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>增加标注线</source>
        <translation>More grid lines</translation>
    </message>
    <message>
        <source>减少标注线</source>
        <translation>Fewer grid lines</translation>
    </message>
    <message>
        <source>拉  宽</source>
        <translation>Widen</translation>
    </message>
    <message>
        <source>变  窄</source>
        <translation>Narrow</translation>
    </message>
    <message>
        <source>运行/暂停</source>
        <translation>Run/Pause</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tavolin::CyclePlot</name>
    <message>
        <source>（差分）</source>
        <translation> (finite difference)</translation>
    </message>
    <message>
        <source>动画位置</source>
        <translation>Animation position</translation>
    </message>
    <message>
        <source>装配失败</source>
        <translation>Assembly failed</translation>
    </message>
    <message>
        <source>极限位置</source>
        <translation>Limit position</translation>
    </message>
    <message>
        <source>运动线图</source>
        <translation>Cycle Diagram</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>图例：不遮挡曲线</source>
        <translation>Legend: Clear of the Curves</translation>
    </message>
    <message>
        <source>图例：右上</source>
        <translation>Legend: Top Right</translation>
    </message>
    <message>
        <source>图例：左上</source>
        <translation>Legend: Top Left</translation>
    </message>
    <message>
        <source>图例：右下</source>
        <translation>Legend: Bottom Right</translation>
    </message>
    <message>
        <source>图例：左下</source>
        <translation>Legend: Bottom Left</translation>
    </message>
    <message>
        <source>隐藏图例</source>
        <translation>Hide Legend</translation>
    </message>
    <message>
        <source>显示整个周期（双击）</source>
        <translation>Show the Whole Cycle (Double Click)</translation>
    </message>
</context>
<context>
    <name>tavolin::CycleWindow</name>
    <message>
        <source>运动线图</source>
        <translation>Cycle Diagram</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>删除选中的曲线</source>
        <translation>Remove Selected Curves</translation>
    </message>
    <message>
        <source>计算</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>原动件位置</source>
        <translation>Driver position</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>重新计算</source>
        <translation>Compute Again</translation>
    </message>
    <message>
        <source>导数自检（差分点）</source>
        <translation>Check derivatives (finite-difference dots)</translation>
    </message>
    <message>
        <source>横轴</source>
        <translation>Horizontal axis</translation>
    </message>
    <message>
        <source>步长（°）</source>
        <translation>Step (°)</translation>
    </message>
    <message>
        <source>最大值</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>位于</source>
        <translation>at</translation>
    </message>
    <message>
        <source>最小值</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>图片…</source>
        <translation>Picture…</translation>
    </message>
    <message>
        <source>数据…</source>
        <translation>Data…</translation>
    </message>
    <message>
        <source>%1 个位置</source>
        <translation>%1 positions</translation>
    </message>
    <message>
        <source>位置表…</source>
        <translation>Position Table…</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>极值</source>
        <translation>Extremes</translation>
    </message>
    <message>
        <source>机构</source>
        <translation>Mechanism</translation>
    </message>
    <message>
        <source>一个整周：%1 转过 360°，%2 个位置。</source>
        <translation>One whole cycle: %1 turns through 360°, %2 positions. </translation>
    </message>
    <message>
        <source>%1 运动 360 步，%2 个位置。</source>
        <translation>%1 moves for 360 ticks, %2 positions. </translation>
    </message>
    <message>
        <source>在极限位置之间运动，%1 个位置。</source>
        <translation>Swinging between the limit positions, %1 positions. </translation>
    </message>
    <message>
        <source>起点：</source>
        <translation>Start: </translation>
    </message>
    <message>
        <source>。</source>
        <translation>. </translation>
    </message>
    <message>
        <source>终点：</source>
        <translation>End: </translation>
    </message>
    <message>
        <source>运动中途装配失败，曲线画到失败之前的 %1 个位置：</source>
        <translation>Assembly failed part way; the curves end at the %1 positions before the failure: </translation>
    </message>
    <message>
        <source>没有识别出四杆机构或曲柄滑块机构。</source>
        <translation>No four-bar or slider-crank loop was recognised.</translation>
    </message>
    <message>
        <source>位置 %1</source>
        <translation>Position %1</translation>
    </message>
    <message>
        <source>时间 = </source>
        <translation>time = </translation>
    </message>
    <message>
        <source>该文件已经存在，要覆盖吗？</source>
        <translation>The file already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export Picture</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)|*.png|SVG 图形(*.svg)|*.svg|PDF 文档(*.pdf)|*.pdf</source>
        <translation>PNG pictures (*.png)|*.png|SVG graphics (*.svg)|*.svg|PDF documents (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>导出数据</source>
        <translation>Export Data</translation>
    </message>
    <message>
        <source>CSV 表格(*.csv)|*.csv</source>
        <translation>CSV tables (*.csv)|*.csv</translation>
    </message>
    <message>
        <source>导出位置表</source>
        <translation>Export Position Table</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>现在是另一个机构：这里仍是原来的机构的运动线图，按“重新计算”计算现在的机构。</source>
        <translation>This is now another mechanism: the diagram is still that of the previous one. Press “Compute Again” to compute the mechanism now in place.</translation>
    </message>
    <message>
        <source>机构已经修改：这里仍是修改之前的运动线图，按“重新计算”用现在的机构计算。</source>
        <translation>The mechanism has been changed: this is still the diagram from before the change. Press “Compute Again” to compute the mechanism as it is now.</translation>
    </message>
    <message>
        <source>每条纵轴只表示一种单位，最多 %1 条纵轴：不能再添加单位为“%2”的曲线。</source>
        <translation>Each vertical axis shows one unit, and there can be at most %1 axes: a curve in “%2” cannot be added.</translation>
    </message>
    <message>
        <source>不能写入文件“%1”：%2。</source>
        <translation>Cannot write the file “%1”: %2.</translation>
    </message>
    <message>
        <source>生成图片失败</source>
        <translation>the picture could not be made</translation>
    </message>
    <message>
        <source>极限位置（没有时为 0°）</source>
        <translation>Limit position (else 0°)</translation>
    </message>
    <message>
        <source>当前位置</source>
        <translation>Where it stands</translation>
    </message>
    <message>
        <source>起点</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>步长（长度）</source>
        <translation>Step (length)</translation>
    </message>
    <message>
        <source>同屏幕</source>
        <translation>As on screen</translation>
    </message>
    <message>
        <source>宽</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>PNG %1 dpi</source>
        <translation>PNG %1 dpi</translation>
    </message>
    <message>
        <source>打印样式</source>
        <translation>Print style</translation>
    </message>
    <message>
        <source>图片标题（可不填）</source>
        <translation>Picture title (optional)</translation>
    </message>
    <message>
        <source>不能计算这个机构的力：%1</source>
        <translation>The forces of this mechanism cannot be computed: %1</translation>
    </message>
    <message>
        <source>虚功率校核：没有可以校核的位置。</source>
        <translation>Virtual power check: no position to check.</translation>
    </message>
    <message>
        <source>虚功率校核：整个周期中各力和力矩功率之和的最大相对残差 %1（应小于 1e-9），在位置 %2。</source>
        <translation>Virtual power check: the largest relative residual of the sum of all powers over the cycle is %1 (should be below 1e-9), at position %2.</translation>
    </message>
    <message>
        <source>这个机构还没有质量和载荷（在“力分析”中输入），所以各力都是零。</source>
        <translation> This mechanism has no masses or loads yet (enter them in &quot;Forces&quot;), so every force is zero.</translation>
    </message>
    <message>
        <source>力分析在 %1 个位置没有给出结果，曲线在那里断开。</source>
        <translation> The force analysis gave no result at %1 positions: the curves break there.</translation>
    </message>
    <message>
        <source>没有力分析结果</source>
        <translation>no force result</translation>
    </message>
</context>
<context>
    <name>tavolin::DesignWindow</name>
    <message>
        <source>变点机构</source>
        <translation>Change-point linkage</translation>
    </message>
    <message>
        <source>双摇杆机构（不满足杆长条件）</source>
        <translation>Double-rocker (Grashof condition not met)</translation>
    </message>
    <message>
        <source>双曲柄机构</source>
        <translation>Double-crank</translation>
    </message>
    <message>
        <source>双摇杆机构</source>
        <translation>Double-rocker</translation>
    </message>
    <message>
        <source>曲柄摇杆机构</source>
        <translation>Crank-rocker</translation>
    </message>
    <message>
        <source>计  算</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>“%1”不是一个数。</source>
        <translation>“%1” is not a number.</translation>
    </message>
    <message>
        <source>“%1”必须大于 %2。</source>
        <translation>“%1” must be greater than %2.</translation>
    </message>
    <message>
        <source>“%1”不能小于 %2。</source>
        <translation>“%1” must not be less than %2.</translation>
    </message>
    <message>
        <source>“%1”必须在 %2 与 %3 之间。</source>
        <translation>“%1” must lie between %2 and %3.</translation>
    </message>
    <message>
        <source>方案</source>
        <translation>Solution</translation>
    </message>
    <message>
        <source>曲柄</source>
        <translation>Crank</translation>
    </message>
    <message>
        <source>连杆</source>
        <translation>Coupler</translation>
    </message>
    <message>
        <source>机架</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>最小传动角</source>
        <translation>Least transmission angle</translation>
    </message>
    <message>
        <source>极位夹角 θ</source>
        <translation>Limit angle θ</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>摆角或行程</source>
        <translation>Swing or stroke</translation>
    </message>
    <message>
        <source>摇杆长度 c</source>
        <translation>Rocker length c</translation>
    </message>
    <message>
        <source>长度单位</source>
        <translation>length unit</translation>
    </message>
    <message>
        <source>摇杆摆角 ψ</source>
        <translation>Rocker swing ψ</translation>
    </message>
    <message>
        <source>°（0 到 180）</source>
        <translation>° (0 to 180)</translation>
    </message>
    <message>
        <source>行程速比系数 K</source>
        <translation>Time-ratio coefficient K</translation>
    </message>
    <message>
        <source>（不小于 1）</source>
        <translation>(at least 1)</translation>
    </message>
    <message>
        <source>机架长度 d</source>
        <translation>Frame length d</translation>
    </message>
    <message>
        <source>取最小传动角最大的位置（不用机架长度）</source>
        <translation>Largest least transmission angle (no frame length)</translation>
    </message>
    <message>
        <source>摇杆</source>
        <translation>Rocker</translation>
    </message>
    <message>
        <source>按行程速比系数设计的曲柄摇杆机构：摇杆 %1，摆角 %2°，K = %3。</source>
        <translation>Crank-rocker designed from its time-ratio coefficient: rocker %1, swing %2°, K = %3.</translation>
    </message>
    <message>
        <source>θ = 180°·(K − 1)/(K + 1) = %1；曲柄 a = (AC2 − AC1)/2，连杆 b = (AC2 + AC1)/2。</source>
        <translation>θ = 180°·(K − 1)/(K + 1) = %1; crank a = (AC2 − AC1)/2, coupler b = (AC2 + AC1)/2.</translation>
    </message>
    <message>
        <source>γmin（°）</source>
        <translation>γmin (°)</translation>
    </message>
    <message>
        <source>滑块行程 H</source>
        <translation>Stroke H</translation>
    </message>
    <message>
        <source>（大于 1）</source>
        <translation>(greater than 1)</translation>
    </message>
    <message>
        <source>偏距 e</source>
        <translation>Offset e</translation>
    </message>
    <message>
        <source>长度单位（行程线在曲柄铰链之下）</source>
        <translation>length unit (line of stroke below the crank pivot)</translation>
    </message>
    <message>
        <source>偏距</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>按行程速比系数设计的偏置曲柄滑块机构：行程 %1，K = %2，偏距 %3。</source>
        <translation>Offset slider-crank designed from its time-ratio coefficient: stroke %1, K = %2, offset %3.</translation>
    </message>
    <message>
        <source>曲柄滑块机构</source>
        <translation>Slider-crank</translation>
    </message>
    <message>
        <source>θ = %1；A 在 θ 圆上且到行程线的距离为偏距 e。</source>
        <translation>θ = %1; A lies on the θ-circle at the offset e from the line of stroke.</translation>
    </message>
    <message>
        <source>导杆</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>摆动导杆机构</source>
        <translation>Oscillating guide-bar</translation>
    </message>
    <message>
        <source>按行程速比系数设计的摆动导杆机构：K = %1，机架 %2。</source>
        <translation>Oscillating guide-bar designed from its time-ratio coefficient: K = %1, frame %2.</translation>
    </message>
    <message>
        <source>导杆摆角 ψ 等于极位夹角 θ = %1；极限位置时曲柄垂直于导杆，a = d·sin(ψ/2)。</source>
        <translation>The guide&apos;s swing ψ equals the limit angle θ = %1; at the limits the crank is at right angles to the guide, a = d·sin(ψ/2).</translation>
    </message>
    <message>
        <source>三个位置</source>
        <translation>Three positions</translation>
    </message>
    <message>
        <source>两个位置</source>
        <translation>Two positions</translation>
    </message>
    <message>
        <source>位置 1</source>
        <translation>Position 1</translation>
    </message>
    <message>
        <source>位置 2</source>
        <translation>Position 2</translation>
    </message>
    <message>
        <source>位置 3</source>
        <translation>Position 3</translation>
    </message>
    <message>
        <source>活动铰链 B1</source>
        <translation>Moving pivot B1</translation>
    </message>
    <message>
        <source>活动铰链 C1</source>
        <translation>Moving pivot C1</translation>
    </message>
    <message>
        <source>位置数</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>两个位置时 A 在 B1B2 中垂线上的位置</source>
        <translation>Two positions: A on the bisector of B1B2 at</translation>
    </message>
    <message>
        <source>两个位置时 D 在 C1C2 中垂线上的位置</source>
        <translation>Two positions: D on the bisector of C1C2 at</translation>
    </message>
    <message>
        <source>构件上两点 P、Q 在各位置的坐标（长度单位）：</source>
        <translation>Two points P, Q of the body in each position (length units):</translation>
    </message>
    <message>
        <source>运动检查</source>
        <translation>Motion check</translation>
    </message>
    <message>
        <source>中垂线上的位置不是一个数。</source>
        <translation>The place on a bisector is not a number.</translation>
    </message>
    <message>
        <source>按构件的 %1 个位置设计的铰链四杆机构。</source>
        <translation>Four-bar designed for %1 positions of a body.</translation>
    </message>
    <message>
        <source>依次到达各位置</source>
        <translation>Reaches the positions in order</translation>
    </message>
    <message>
        <source>固定铰链在活动铰链各位置连线的中垂线上%1。</source>
        <translation>The fixed pivots lie on the bisectors of the moving pivots&apos; positions%1.</translation>
    </message>
    <message>
        <source>（两条中垂线的交点）</source>
        <translation> (where two bisectors meet)</translation>
    </message>
    <message>
        <source>“%1 %2”不是一个数。</source>
        <translation>“%1 %2” is not a number.</translation>
    </message>
    <message>
        <source>y = lg x</source>
        <translation>y = log x</translation>
    </message>
    <message>
        <source>y = x²</source>
        <translation>y = x²</translation>
    </message>
    <message>
        <source>y = √x</source>
        <translation>y = √x</translation>
    </message>
    <message>
        <source>y = sin x（x 为角度）</source>
        <translation>y = sin x (x in degrees)</translation>
    </message>
    <message>
        <source>y = x（线性）</source>
        <translation>y = x (linear)</translation>
    </message>
    <message>
        <source>函数</source>
        <translation>Function</translation>
    </message>
    <message>
        <source>自变量初值 x0</source>
        <translation>First x0</translation>
    </message>
    <message>
        <source>自变量终值 xm</source>
        <translation>Last xm</translation>
    </message>
    <message>
        <source>输入角初值 φ0</source>
        <translation>Input angle at x0, φ0</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>输入角变化 Δφ</source>
        <translation>Input travel Δφ</translation>
    </message>
    <message>
        <source>输出角初值 ψ0</source>
        <translation>Output angle at x0, ψ0</translation>
    </message>
    <message>
        <source>输出角变化 Δψ</source>
        <translation>Output travel Δψ</translation>
    </message>
    <message>
        <source>精确点</source>
        <translation>Precision points</translation>
    </message>
    <message>
        <source>（空：切比雪夫间隔）</source>
        <translation>(empty: Chebyshev spacing)</translation>
    </message>
    <message>
        <source>最大结构误差</source>
        <translation>Largest structural error</translation>
    </message>
    <message>
        <source>按函数 %1 设计的铰链四杆机构（弗洛伊登斯坦方程，三个精确点）。</source>
        <translation>Four-bar designed for the function %1 (Freudenstein&apos;s equation, three precision points).</translation>
    </message>
    <message>
        <source>结构误差（°）</source>
        <translation>Structural error (°)</translation>
    </message>
    <message>
        <source>R1 = %1，R2 = %2，R3 = %3：R1·cos ψ − R2·cos φ + R3 = cos(φ − ψ)。</source>
        <translation>R1 = %1, R2 = %2, R3 = %3: R1·cos ψ − R2·cos φ + R3 = cos(φ − ψ).</translation>
    </message>
    <message>
        <source>机构设计</source>
        <translation>Mechanism Design</translation>
    </message>
    <message>
        <source>曲柄摇杆（K）</source>
        <translation>Crank-rocker (K)</translation>
    </message>
    <message>
        <source>曲柄滑块（K）</source>
        <translation>Slider-crank (K)</translation>
    </message>
    <message>
        <source>导杆机构（K）</source>
        <translation>Guide bar (K)</translation>
    </message>
    <message>
        <source>刚体导引</source>
        <translation>Body guidance</translation>
    </message>
    <message>
        <source>函数生成</source>
        <translation>Function generation</translation>
    </message>
    <message>
        <source>插  入</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>把所选方案作为新的机构图放到画布上</source>
        <translation>Put the chosen solution on the canvas as a new drawing</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>已插入设计的机构：按“完 成”分析它的运动。</source>
        <translation>The designed mechanism is on the canvas: press “Finish” to analyse its motion.</translation>
    </message>
    <message>
        <source>曲柄角速度 ω</source>
        <translation>Crank speed ω</translation>
    </message>
    <message>
        <source>rad/时间单位</source>
        <translation>rad/time unit</translation>
    </message>
    <message>
        <source>“%1”不能为零。</source>
        <translation>“%1” must not be zero.</translation>
    </message>
    <message>
        <source>摇杆滑块机构</source>
        <translation>Rocker-slider</translation>
    </message>
    <message>
        <source>转动导杆机构</source>
        <translation>Rotating guide-bar</translation>
    </message>
    <message>
        <source>%1（曲柄转角 %2°）</source>
        <translation>%1 (crank at %2°)</translation>
    </message>
    <message>
        <source>B 在 O2→O4 左侧</source>
        <translation>B left of O2→O4</translation>
    </message>
    <message>
        <source>B 在 O2→O4 右侧</source>
        <translation>B right of O2→O4</translation>
    </message>
    <message>
        <source>装配</source>
        <translation>Assembly</translation>
    </message>
    <message>
        <source>曲柄角速度 ω（rad/时间单位）</source>
        <translation>Crank speed ω (rad/time unit)</translation>
    </message>
    <message>
        <source>曲柄角速度必须是一个不为零的数。</source>
        <translation>The crank speed must be a number other than zero.</translation>
    </message>
    <message>
        <source>表格（折线连接各点）</source>
        <translation>Table (points joined by straight lines)</translation>
    </message>
    <message>
        <source>表格 x,y</source>
        <translation>Table x,y</translation>
    </message>
    <message>
        <source>（x 递增，例如 1,0; 2,0.3; 10,1）</source>
        <translation>(x increasing, e.g. 1,0; 2,0.3; 10,1)</translation>
    </message>
    <message>
        <source>“%1”应写成用分号隔开的“x,y”数对。</source>
        <translation>Write “%1” as “x,y” pairs separated by semicolons.</translation>
    </message>
    <message>
        <source>“%1”的 x 必须递增。</source>
        <translation>The x values of “%1” must increase.</translation>
    </message>
    <message>
        <source>“%1”至少要有两个点。</source>
        <translation>“%1” needs at least two points.</translation>
    </message>
    <message>
        <source>取画布上的点</source>
        <translation>Take points from the canvas</translation>
    </message>
    <message>
        <source>按点的编号依次取：P1、Q1、P2、Q2（、P3、Q3），然后 B1、C1</source>
        <translation>Takes the drawing&apos;s points in number order: P1, Q1, P2, Q2 (, P3, Q3), then B1, C1</translation>
    </message>
    <message>
        <source>画布上的点太少：%1 个位置要 %2 个点（P、Q 各位置一对，再加 B1、C1）。</source>
        <translation>Too few points on the canvas: %1 positions need %2 points (a pair P, Q for each position, then B1 and C1).</translation>
    </message>
</context>
<context>
    <name>tavolin::FixBrowserDialog</name>
    <message>
        <source>输入固联信息</source>
        <translation>Rigid connection</translation>
    </message>
    <message>
        <source>输入固联杆之间的角度</source>
        <translation>Angle between the connected bars</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>前一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>后一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>已经没有下一个了</source>
        <translation>There is no next one.</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>当前为第一个</source>
        <translation>This is the first one.</translation>
    </message>
</context>
<context>
    <name>tavolin::ForcePanel</name>
    <message>
        <source>机架</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>杆 %1</source>
        <translation>Bar %1</translation>
    </message>
    <message>
        <source>滑块 %1</source>
        <translation>Slider %1</translation>
    </message>
    <message>
        <source>齿轮 %1</source>
        <translation>Gear %1</translation>
    </message>
    <message>
        <source>力分析</source>
        <translation>Forces</translation>
    </message>
    <message>
        <source>计入重力（9.80665 m/s²，沿 −Y）</source>
        <translation>Gravity (9.80665 m/s², along −Y)</translation>
    </message>
    <message>
        <source>一个长度单位：</source>
        <translation>One length unit:</translation>
    </message>
    <message>
        <source>一个时间单位（秒）：</source>
        <translation>One time unit (seconds):</translation>
    </message>
    <message>
        <source>杆</source>
        <translation>Bars</translation>
    </message>
    <message>
        <source>质量/kg</source>
        <translation>Mass/kg</translation>
    </message>
    <message>
        <source>质心沿杆</source>
        <translation>Centre along</translation>
    </message>
    <message>
        <source>质心偏移</source>
        <translation>Centre offset</translation>
    </message>
    <message>
        <source>转动惯量/kg·m²</source>
        <translation>Inertia/kg·m²</translation>
    </message>
    <message>
        <source>默认 m·L²/12</source>
        <translation>Default m·L²/12</translation>
    </message>
    <message>
        <source>质心沿杆：从杆的第一端量起；质心偏移：在杆的左侧为正；空着为杆的中点。转动惯量空着时取默认值 m·L²/12。</source>
        <translation>Centre along: measured from the bar&apos;s first end; centre offset: positive to the left of the bar; empty: the bar&apos;s midpoint. An empty inertia takes the default m·L²/12.</translation>
    </message>
    <message>
        <source>滑块</source>
        <translation>Sliders</translation>
    </message>
    <message>
        <source>齿轮</source>
        <translation>Gears</translation>
    </message>
    <message>
        <source>啮合</source>
        <translation>Meshes</translation>
    </message>
    <message>
        <source>压力角/°</source>
        <translation>Pressure angle/°</translation>
    </message>
    <message>
        <source>运动副</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>受力构件</source>
        <translation>On</translation>
    </message>
    <message>
        <source>施力构件</source>
        <translation>By</translation>
    </message>
    <message>
        <source>Fx/N</source>
        <translation>Fx/N</translation>
    </message>
    <message>
        <source>Fy/N</source>
        <translation>Fy/N</translation>
    </message>
    <message>
        <source>|F|/N</source>
        <translation>|F|/N</translation>
    </message>
    <message>
        <source>方向/°</source>
        <translation>Direction/°</translation>
    </message>
    <message>
        <source>力矩/N·m</source>
        <translation>Moment/N·m</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>&lt;b&gt;质量与惯量&lt;/b&gt;</source>
        <translation>&lt;b&gt;Masses and inertias&lt;/b&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;当前位置的受力&lt;/b&gt;</source>
        <translation>&lt;b&gt;Forces at the current position&lt;/b&gt;</translation>
    </message>
    <message>
        <source>啮合 %1（齿轮 %2—齿轮 %3）</source>
        <translation>Mesh %1 (gear %2 – gear %3)</translation>
    </message>
    <message>
        <source>时间单位</source>
        <translation>The time unit</translation>
    </message>
    <message>
        <source>%1不是一个数：“%2”。</source>
        <translation>%1 is not a number: “%2”.</translation>
    </message>
    <message>
        <source>%1应大于 0。</source>
        <translation>%1 must be greater than 0.</translation>
    </message>
    <message>
        <source>%1不能为负数。</source>
        <translation>%1 cannot be negative.</translation>
    </message>
    <message>
        <source>杆 %1 的质量</source>
        <translation>The mass of bar %1</translation>
    </message>
    <message>
        <source>杆 %1 的转动惯量</source>
        <translation>The moment of inertia of bar %1</translation>
    </message>
    <message>
        <source>杆 %1 的质心沿杆位置</source>
        <translation>The centre of mass of bar %1 along the bar</translation>
    </message>
    <message>
        <source>杆 %1 的质心偏移</source>
        <translation>The offset of the centre of mass of bar %1</translation>
    </message>
    <message>
        <source>杆 %1 的质心离杆太远：质心到杆中点的距离不能大于杆长 %2。</source>
        <translation>The centre of mass of bar %1 is too far from the bar: its distance from the bar&apos;s midpoint cannot exceed the bar&apos;s length %2.</translation>
    </message>
    <message>
        <source>滑块 %1 的质量</source>
        <translation>The mass of slider %1</translation>
    </message>
    <message>
        <source>齿轮 %1 的质量</source>
        <translation>The mass of gear %1</translation>
    </message>
    <message>
        <source>齿轮 %1 的转动惯量</source>
        <translation>The moment of inertia of gear %1</translation>
    </message>
    <message>
        <source>啮合 %1 的压力角</source>
        <translation>The pressure angle of mesh %1</translation>
    </message>
    <message>
        <source>%1应不小于 0° 且小于 90°。</source>
        <translation>%1 must be at least 0° and less than 90°.</translation>
    </message>
    <message>
        <source>按“完 成”分析机构之后，这里显示当前位置各运动副的反力和原动件的平衡力矩。</source>
        <translation>After “Finish” has analysed the mechanism, the reactions in every pair and the drivers&apos; balancing torques at the current position are shown here.</translation>
    </message>
    <message>
        <source>转动副 点 %1</source>
        <translation>Pin, point %1</translation>
    </message>
    <message>
        <source>移动副 滑块 %1</source>
        <translation>Sliding pair, slider %1</translation>
    </message>
    <message>
        <source>啮合 %1</source>
        <translation>Mesh %1</translation>
    </message>
    <message>
        <source>平衡力/N</source>
        <translation>Balancing force/N</translation>
    </message>
    <message>
        <source>平衡力矩/N·m</source>
        <translation>Balancing torque/N·m</translation>
    </message>
    <message>
        <source>驱动</source>
        <translation>Drive</translation>
    </message>
    <message>
        <source>长度单位 %1，力的单位 N，力矩的单位 N·m。机架受到的摇动力 Fx = %2 N，Fy = %3 N，对原点的力矩 %4 N·m；输入功率 %5 W。</source>
        <translation>Length unit %1, forces in N, torques in N·m. Shaking force on the frame Fx = %2 N, Fy = %3 N, moment about the origin %4 N·m; input power %5 W.</translation>
    </message>
    <message>
        <source>虚功率校核：各力和力矩功率之和的相对残差 %1（应小于 1e-9）。</source>
        <translation>Check by virtual power: relative residual of the sum of all powers %1 (must stay below 1e-9).</translation>
    </message>
    <message>
        <source>载荷</source>
        <translation>Loads</translation>
    </message>
    <message>
        <source>点</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>大小/N 或 N·m</source>
        <translation>Size/N or N·m</translation>
    </message>
    <message>
        <source>作用区间起</source>
        <translation>Acts from</translation>
    </message>
    <message>
        <source>作用区间止</source>
        <translation>Acts to</translation>
    </message>
    <message>
        <source>力作用在点上，方向从 +X 逆时针量起；填了杆时方向从该杆量起，随杆转动。力矩作用在杆或齿轮上，逆时针为正。工作阻力沿滑块的导路，与滑块的速度相反。作用区间是原动件的转角（°）或位置，两格都空时载荷一直作用。</source>
        <translation>A force acts at a point, its direction counter-clockwise from +X; with a bar given, from that bar, turning with it. A torque acts on a bar or a gear, counter-clockwise positive. A working resistance acts along the slider&apos;s guide against its velocity. The range is the driver&apos;s angle (°) or position; both empty: the load always acts.</translation>
    </message>
    <message>
        <source>加力</source>
        <translation>Add force</translation>
    </message>
    <message>
        <source>加力矩</source>
        <translation>Add torque</translation>
    </message>
    <message>
        <source>加工作阻力</source>
        <translation>Add resistance</translation>
    </message>
    <message>
        <source>删除载荷</source>
        <translation>Remove load</translation>
    </message>
    <message>
        <source>力</source>
        <translation>Force</translation>
    </message>
    <message>
        <source>力矩</source>
        <translation>Torque</translation>
    </message>
    <message>
        <source>工作阻力</source>
        <translation>Working resistance</translation>
    </message>
    <message>
        <source>载荷 %1 的%2</source>
        <translation>The %2 of load %1</translation>
    </message>
    <message>
        <source>%1应是 1 到 %2 之间的编号。</source>
        <translation>%1 must be a number from 1 to %2.</translation>
    </message>
    <message>
        <source>载荷 %1 的力矩要作用在一根杆或一个齿轮上。</source>
        <translation>The torque of load %1 must act on a bar or a gear.</translation>
    </message>
</context>
<context>
    <name>tavolin::GearDialog</name>
    <message>
        <source>输入齿轮</source>
        <translation>Gear</translation>
    </message>
    <message>
        <source>齿轮的直径：</source>
        <translation>Diameter of the gear:</translation>
    </message>
    <message>
        <source>齿轮的角速度：</source>
        <translation>Angular velocity:</translation>
    </message>
    <message>
        <source>齿轮的角加速度：</source>
        <translation>Angular acceleration:</translation>
    </message>
    <message>
        <source>当前齿轮相对的参照系是地面</source>
        <translation>The gear moves relative to the ground</translation>
    </message>
    <message>
        <source>查 看</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>非主动件</source>
        <translation>Not driving</translation>
    </message>
    <message>
        <source>相对于》》</source>
        <translation>Relative to &gt;&gt;</translation>
    </message>
    <message>
        <source>当前齿轮相对的参照系是一根杆</source>
        <translation>The gear moves relative to a bar</translation>
    </message>
    <message>
        <source>主动件</source>
        <translation>Driving</translation>
    </message>
    <message>
        <source>n你必须输入所有的参数</source>
        <translation>You must enter every value.</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>你输入的参数不合理，请重新输入:</source>
        <translation>The values you entered are not valid; please enter them again.</translation>
    </message>
    <message>
        <source>提醒!</source>
        <translation>Notice</translation>
    </message>
</context>
<context>
    <name>tavolin::HelpWindow</name>
    <message>
        <source>快捷键大全：</source>
        <translation>Keyboard shortcuts:</translation>
    </message>
    <message>
        <source>按 F1显示帮助界面</source>
        <translation>F1: show this help</translation>
    </message>
    <message>
        <source>按 F2键保存当前机构</source>
        <translation>F2: save the current mechanism</translation>
    </message>
    <message>
        <source>按 F3键打开已有的系统文件</source>
        <translation>F3: open an existing mechanism file</translation>
    </message>
    <message>
        <source>按 F4键把当前的机构另存</source>
        <translation>F4: save the current mechanism under another name</translation>
    </message>
    <message>
        <source>按 F5键设置屏幕范围</source>
        <translation>F5: set the range of the view</translation>
    </message>
    <message>
        <source>按 F6键动态最优化屏幕范围</source>
        <translation>F6: fit the view to the mechanism</translation>
    </message>
    <message>
        <source>按 F7键显示/暂停动画</source>
        <translation>F7: run/pause the animation</translation>
    </message>
    <message>
        <source>按 F8键是状态转换</source>
        <translation>F8: switch between input and analysis state</translation>
    </message>
    <message>
        <source>按 F9键是开始计算</source>
        <translation>F9: start the analysis</translation>
    </message>
    <message>
        <source>按 F11键是改变背景颜色</source>
        <translation>F11: change the background colour</translation>
    </message>
    <message>
        <source>按 F12键是取屏幕坐标</source>
        <translation>F12: take the lengths from the drawing</translation>
    </message>
    <message>
        <source>按 Ctrl+A键是输入固定点</source>
        <translation>Ctrl+A: draw fixed pivots</translation>
    </message>
    <message>
        <source>按 Ctrl+S键是输入杆件</source>
        <translation>Ctrl+S: draw bars</translation>
    </message>
    <message>
        <source>按 Ctrl+D键是输入滑块</source>
        <translation>Ctrl+D: draw sliders</translation>
    </message>
    <message>
        <source>按 Ctrl+F键是输入滑道</source>
        <translation>Ctrl+F: draw slide tracks</translation>
    </message>
    <message>
        <source>按 Ctrl+G键是输入任意点</source>
        <translation>Ctrl+G: draw arbitrary points</translation>
    </message>
    <message>
        <source>按 Ctrl+H键是输入齿轮</source>
        <translation>Ctrl+H: draw gears</translation>
    </message>
    <message>
        <source>按 Ctrl+Z键是严格检测模式</source>
        <translation>Ctrl+Z: strict checking mode</translation>
    </message>
    <message>
        <source>按 Ctrl+X键是往返模式</source>
        <translation>Ctrl+X: reciprocating mode</translation>
    </message>
    <message>
        <source>按 Ctrl+B键是输入备注   </source>
        <translation>Ctrl+B: edit the remarks</translation>
    </message>
    <message>
        <source>按 Ctrl+Q键是退出</source>
        <translation>Ctrl+Q: exit</translation>
    </message>
    <message>
        <source>按 Ctrl+N键是新建任务</source>
        <translation>Ctrl+N: new task</translation>
    </message>
    <message>
        <source>按 Ctrl+F2键是显示/隐藏工具栏</source>
        <translation>Ctrl+F2: show/hide the toolbar</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>按 Ctrl+J键是查看机构组成</source>
        <translation>Ctrl+J shows the structure of the mechanism</translation>
    </message>
    <message>
        <source>按 Alt+Backspace键是撤销</source>
        <translation>Alt+Backspace: undo</translation>
    </message>
    <message>
        <source>按 Ctrl+Y键是重做</source>
        <translation>Ctrl+Y: redo</translation>
    </message>
    <message>
        <source>按 Ctrl+E键是导出图片</source>
        <translation>Ctrl+E: export a picture</translation>
    </message>
    <message>
        <source>滚动鼠标滚轮是以鼠标处为中心缩放</source>
        <translation>Mouse wheel: zoom about the pointer</translation>
    </message>
    <message>
        <source>按住中键（或空格键和左键）拖动是移动画面</source>
        <translation>Drag with the middle button (or Space and the left button): move the view</translation>
    </message>
    <message>
        <source>按 Ctrl+L键是查看运动线图</source>
        <translation>Ctrl+L: show the cycle diagram</translation>
    </message>
    <message>
        <source>按 Ctrl+1键是显示/隐藏速度矢量</source>
        <translation>Ctrl+1: show/hide the velocity vectors</translation>
    </message>
    <message>
        <source>按 Ctrl+2键是显示/隐藏加速度矢量</source>
        <translation>Ctrl+2: show/hide the acceleration vectors</translation>
    </message>
    <message>
        <source>按 Ctrl+3键是显示/隐藏各杆的瞬心</source>
        <translation>Ctrl+3: show/hide every bar&apos;s instant centre</translation>
    </message>
    <message>
        <source>按 Ctrl+4键是显示/隐藏选定回路的全部瞬心</source>
        <translation>Ctrl+4: show/hide all instant centres of the chosen loop</translation>
    </message>
    <message>
        <source>按 Ctrl+5键是显示/隐藏选定杆组的速度多边形</source>
        <translation>Ctrl+5: show/hide the velocity polygon of the chosen group</translation>
    </message>
    <message>
        <source>按 Ctrl+M键是进行机构设计</source>
        <translation>Ctrl+M: design a mechanism</translation>
    </message>
    <message>
        <source>按 Ctrl+F6键是使整个运动适应画布</source>
        <translation>Ctrl+F6 fits the whole motion into the canvas</translation>
    </message>
    <message>
        <source>按 Ctrl+6键是显示/隐藏整周轨迹</source>
        <translation>Ctrl+6: show or hide the whole-cycle paths</translation>
    </message>
    <message>
        <source>按 F10键是拖动模式</source>
        <translation>F10: drag mode</translation>
    </message>
    <message>
        <source>按住 Ctrl 键和左键拖动点是修改机构，按 Esc 键取消</source>
        <translation>Ctrl+left drag on a point: reshape the mechanism; Esc cancels</translation>
    </message>
    <message>
        <source>按住 Ctrl 键右键点击杆是锁定/解锁杆长</source>
        <translation>Ctrl+right click on a bar: lock or unlock its length</translation>
    </message>
    <message>
        <source>按 Ctrl+Shift+E键是导出动画</source>
        <translation>Ctrl+Shift+E exports an animation</translation>
    </message>
    <message>
        <source>按 Ctrl+P键是打印报告</source>
        <translation>Ctrl+P prints a report</translation>
    </message>
    <message>
        <source>按 Ctrl+K键是力分析</source>
        <translation>Ctrl+K opens the force analysis</translation>
    </message>
    <message>
        <source>按 Ctrl+7键是显示/隐藏选定杆组的受力图</source>
        <translation>Ctrl+7: show/hide the free-body diagram of the chosen group</translation>
    </message>
</context>
<context>
    <name>tavolin::MainWindow</name>
    <message>
        <source>输入状态</source>
        <translation>Input state</translation>
    </message>
    <message>
        <source>分析状态</source>
        <translation>Analysis state</translation>
    </message>
    <message>
        <source>非查看态</source>
        <translation>Not watching</translation>
    </message>
    <message>
        <source>查看状态</source>
        <translation>Watching</translation>
    </message>
    <message>
        <source>图形输入</source>
        <translation>Drawing</translation>
    </message>
    <message>
        <source>机械运动分析文件(*.KMA)|*.KMA</source>
        <translation>Mechanism files (*.KMA)|*.KMA</translation>
    </message>
    <message>
        <source>目前没有信息</source>
        <translation>No information yet</translation>
    </message>
    <message>
        <source>工具栏</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>固定点</source>
        <translation>Fixed pivot</translation>
    </message>
    <message>
        <source>连 杆</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>滑 块</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>滑 道</source>
        <translation>Slide track</translation>
    </message>
    <message>
        <source>任意点</source>
        <translation>Arbitrary point</translation>
    </message>
    <message>
        <source>齿 轮</source>
        <translation>Gear</translation>
    </message>
    <message>
        <source>删 除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>固 连</source>
        <translation>Rigid connection</translation>
    </message>
    <message>
        <source>选择外伸杆</source>
        <translation>Extension bar</translation>
    </message>
    <message>
        <source>有外伸杆</source>
        <translation>With extension</translation>
    </message>
    <message>
        <source>无外伸杆</source>
        <translation>Without extension</translation>
    </message>
    <message>
        <source>完 成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>显示/暂停动画</source>
        <translation>Run/pause animation</translation>
    </message>
    <message>
        <source>Ctrl+F2隐藏工具栏</source>
        <translation>Ctrl+F2 hides the toolbar</translation>
    </message>
    <message>
        <source>系统参数</source>
        <translation>System</translation>
    </message>
    <message>
        <source>帮助提示</source>
        <translation>Show Hints</translation>
    </message>
    <message>
        <source>取消帮助提示</source>
        <translation>Hide Hints</translation>
    </message>
    <message>
        <source>比例缩放</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>自动调整</source>
        <translation>Auto Fit</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>另存为...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>新建任务</source>
        <translation>New Task</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>输入形式</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>输入固定点</source>
        <translation>Fixed Pivot</translation>
    </message>
    <message>
        <source>输入连杆</source>
        <translation>Bar</translation>
    </message>
    <message>
        <source>输入滑块</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>输入滑道</source>
        <translation>Slide Track</translation>
    </message>
    <message>
        <source>输入任意点</source>
        <translation>Arbitrary Point</translation>
    </message>
    <message>
        <source>输入齿轮</source>
        <translation>Gear</translation>
    </message>
    <message>
        <source>取屏幕参数</source>
        <translation>Take Lengths from Drawing</translation>
    </message>
    <message>
        <source>参数输入</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>继续输入</source>
        <translation>Continue Input</translation>
    </message>
    <message>
        <source>完    成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>系统设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>严格检测模式</source>
        <translation>Strict Checking Mode</translation>
    </message>
    <message>
        <source>往返模式</source>
        <translation>Reciprocating Mode</translation>
    </message>
    <message>
        <source>能智模式</source>
        <translation>Smart Mode</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>改背景色变</source>
        <translation>Change Background Colour</translation>
    </message>
    <message>
        <source>关于本软件</source>
        <translation>About Tavolin</translation>
    </message>
    <message>
        <source>当前机构的备注</source>
        <translation>Remarks on This Mechanism</translation>
    </message>
    <message>
        <source>如何使用</source>
        <translation>How to Use</translation>
    </message>
    <message>
        <source>当前选中的是固定点！请在屏幕上点击固定点的位置！</source>
        <translation>Fixed pivot chosen: click on the screen where the fixed pivot goes.</translation>
    </message>
    <message>
        <source>当前选中的是画连杆，请在屏幕上根据自己的需要设计机构！</source>
        <translation>Bar drawing chosen: design your mechanism on the screen as you need it.</translation>
    </message>
    <message>
        <source>初始化将放弃以前的计算结果，重新开始计算。真的要初始化吗？</source>
        <translation>Starting anew discards the results so far and begins the analysis again. Do you really want to start anew?</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>真的要退出吗？</source>
        <translation>Do you really want to exit?</translation>
    </message>
    <message>
        <source>提醒！</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>当前工程可能的改动尚未保存,需要保存吗？</source>
        <translation>The current project may have unsaved changes. Save them?</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>当前工程尚未保存,需要保存吗？</source>
        <translation>The current project has not been saved. Save it?</translation>
    </message>
    <message>
        <source>该文件已经存在，要覆盖吗？</source>
        <translation>The file already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>注意</source>
        <translation>Attention</translation>
    </message>
    <message>
        <source>保存文件失败：</source>
        <translation>Could not save the file: </translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>打开文件失败：</source>
        <translation>Could not open the file: </translation>
    </message>
    <message>
        <source>机构组成</source>
        <translation>Structure of the mechanism</translation>
    </message>
    <message>
        <source>运动到极限位置：</source>
        <translation>Limit position reached: </translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>往返于两个极限位置之间：%1；%2</source>
        <translation>Swinging between two limit positions: %1; %2</translation>
    </message>
    <message>
        <source>，往回运动</source>
        <translation>, moving back</translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>动画运行时和查看状态下不能撤销或重做。</source>
        <translation>Undo and redo are not available while the animation runs or in the watch state.</translation>
    </message>
    <message>
        <source>已撤销上一步修改。</source>
        <translation>The last change was undone.</translation>
    </message>
    <message>
        <source>已重做上一步修改。</source>
        <translation>The last change was redone.</translation>
    </message>
    <message>
        <source>最近打开的文件</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>示例机构</source>
        <translation>Example Mechanisms</translation>
    </message>
    <message>
        <source>（没有找到示例）</source>
        <translation>(no examples found)</translation>
    </message>
    <message>
        <source>导出图片...</source>
        <translation>Export Picture...</translation>
    </message>
    <message>
        <source>复制图片</source>
        <translation>Copy Picture</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>文件已不存在，已从最近打开的文件中去掉：</source>
        <translation>The file no longer exists and was taken off the recent files: </translation>
    </message>
    <message>
        <source>导出图片失败：</source>
        <translation>Could not export the picture: </translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export Picture</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)|*.png|SVG 矢量图(*.svg)|*.svg</source>
        <translation>PNG pictures (*.png)|*.png|SVG vector pictures (*.svg)|*.svg</translation>
    </message>
    <message>
        <source>图片尺寸（宽x高，像素）：</source>
        <translation>Picture size (width x height, pixels):</translation>
    </message>
    <message>
        <source>图片尺寸应写成“宽x高”，例如 1920x1080。</source>
        <translation>Write the picture size as “width x height”, for example 1920x1080.</translation>
    </message>
    <message>
        <source>画面已复制到剪贴板。</source>
        <translation>The picture was copied to the clipboard.</translation>
    </message>
    <message>
        <source>运动线图</source>
        <translation>Cycle Diagram</translation>
    </message>
    <message>
        <source>机构设计</source>
        <translation>Mechanism Design</translation>
    </message>
    <message>
        <source>示例机构不能被覆盖，请另存为其他文件。</source>
        <translation>An example mechanism cannot be overwritten; save it as another file.</translation>
    </message>
    <message>
        <source>无法保存程序的设置：%1</source>
        <translation>The program settings could not be saved: %1</translation>
    </message>
    <message>
        <source>打印样式</source>
        <translation>Print Style</translation>
    </message>
    <message>
        <source>导出和复制的图片用白色背景、深色线条</source>
        <translation>Exported and copied pictures on a white background with dark lines</translation>
    </message>
    <message>
        <source>适应整个运动</source>
        <translation>Fit Whole Motion</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>拖动模式</source>
        <translation>Drag mode</translation>
    </message>
    <message>
        <source>拖动模式：按下左键拖动固定点或铰链点，按 Esc 键取消本次拖动</source>
        <translation>Drag mode: press the left button on a fixed pivot or joint and drag it; Esc cancels the drag</translation>
    </message>
    <message>
        <source>拖动模式已关闭：按住 Ctrl 键拖动点</source>
        <translation>Drag mode off: hold Ctrl to drag a point</translation>
    </message>
    <message>
        <source>整周轨迹</source>
        <translation>Whole-cycle paths</translation>
    </message>
    <message>
        <source>%1 的长度已锁定，拖动时保持不变</source>
        <translation>The length of %1 is locked and kept while dragging</translation>
    </message>
    <message>
        <source>%1 的长度已解锁</source>
        <translation>The length of %1 is unlocked</translation>
    </message>
    <message>
        <source>这个点上有两根或更多锁定长度的杆，不能单独拖动；Ctrl+右键点击杆可以解锁</source>
        <translation>Two or more bars of locked length hold this point: it cannot be dragged alone; Ctrl+right click on a bar unlocks it</translation>
    </message>
    <message>
        <source>拖动已取消，机构恢复原样</source>
        <translation>Drag cancelled: the mechanism is as it was</translation>
    </message>
    <message>
        <source>轨迹到此为止：%1</source>
        <translation>The paths end here: %1</translation>
    </message>
    <message>
        <source>拉动机构：主动件位于 %1</source>
        <translation>Pulling the mechanism: the driver at %1</translation>
    </message>
    <message>
        <source>导出动画...</source>
        <translation>Export Animation...</translation>
    </message>
    <message>
        <source>导出动画</source>
        <translation>Export Animation</translation>
    </message>
    <message>
        <source>GIF 动画(*.gif)|*.gif|MP4 视频(*.mp4)|*.mp4</source>
        <translation>GIF animation (*.gif)|*.gif|MP4 video (*.mp4)|*.mp4</translation>
    </message>
    <message>
        <source>导出动画失败：</source>
        <translation>Could not export the animation: </translation>
    </message>
    <message>
        <source>动画只能保存为 .gif 或 .mp4 文件：</source>
        <translation>An animation can only be saved as a .gif or .mp4 file: </translation>
    </message>
    <message>
        <source>动画已导出：</source>
        <translation>Animation exported: </translation>
    </message>
    <message>
        <source>已取消导出动画，没有写入文件。</source>
        <translation>The animation export was cancelled; no file was written.</translation>
    </message>
    <message>
        <source>打印报告...</source>
        <translation>Print Report...</translation>
    </message>
    <message>
        <source>打印报告失败：</source>
        <translation>Could not print the report: </translation>
    </message>
    <message>
        <source>报告已保存：</source>
        <translation>Report saved: </translation>
    </message>
    <message>
        <source>打印报告</source>
        <translation>Print Report</translation>
    </message>
    <message>
        <source>PDF 文件(*.pdf)|*.pdf</source>
        <translation>PDF files (*.pdf)|*.pdf</translation>
    </message>
    <message>
        <source>报告只能保存为 .pdf 文件：</source>
        <translation>A report can only be saved as a .pdf file: </translation>
    </message>
    <message>
        <source>打印报告到打印机...</source>
        <translation>Print Report to Printer...</translation>
    </message>
    <message>
        <source>报告已送去打印，共 %1 页。</source>
        <translation>The report was sent to the printer: %1 pages.</translation>
    </message>
    <message>
        <source>力分析</source>
        <translation>Forces</translation>
    </message>
</context>
<context>
    <name>tavolin::OverlayControl</name>
    <message>
        <source>这根杆不在四杆或曲柄滑块回路中</source>
        <translation>This bar is in no four-bar or slider-crank loop</translation>
    </message>
    <message>
        <source>这根杆不属于一个二杆组</source>
        <translation>This bar belongs to no two-bar group</translation>
    </message>
    <message>
        <source>在查看状态下按住 Shift 键点击一根杆，选定它所在的回路和杆组</source>
        <translation>In watch state, Shift+click a bar to choose its loop and group</translation>
    </message>
    <message>
        <source>全部运动点</source>
        <translation>All moving points</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>速度矢量</source>
        <translation>Velocity vectors</translation>
    </message>
    <message>
        <source>加速度矢量</source>
        <translation>Acceleration vectors</translation>
    </message>
    <message>
        <source>加速度分为法向与切向</source>
        <translation>Accelerations split into normal and tangential parts</translation>
    </message>
    <message>
        <source>各杆的瞬心</source>
        <translation>Every bar&apos;s instant centre</translation>
    </message>
    <message>
        <source>选定回路的全部瞬心</source>
        <translation>All instant centres of the chosen loop</translation>
    </message>
    <message>
        <source>选定杆组的速度多边形</source>
        <translation>Velocity polygon of the chosen group</translation>
    </message>
    <message>
        <source>矢量比例</source>
        <translation>Vector scales</translation>
    </message>
    <message>
        <source>速度矢量放大</source>
        <translation>Longer velocity vectors</translation>
    </message>
    <message>
        <source>速度矢量缩小</source>
        <translation>Shorter velocity vectors</translation>
    </message>
    <message>
        <source>速度比例适合</source>
        <translation>Fit the velocity scale</translation>
    </message>
    <message>
        <source>加速度矢量放大</source>
        <translation>Longer acceleration vectors</translation>
    </message>
    <message>
        <source>加速度矢量缩小</source>
        <translation>Shorter acceleration vectors</translation>
    </message>
    <message>
        <source>加速度比例适合</source>
        <translation>Fit the acceleration scale</translation>
    </message>
    <message>
        <source>显示矢量的点</source>
        <translation>Points with vectors</translation>
    </message>
    <message>
        <source>无法保存程序的设置：%1</source>
        <translation>The program settings could not be saved: %1</translation>
    </message>
    <message>
        <source>1 格 = </source>
        <translation>1 cell = </translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Velocity</translation>
    </message>
    <message>
        <source>加速度</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source> 长度/时间单位</source>
        <translation> length/time unit</translation>
    </message>
    <message>
        <source> 长度/时间单位²</source>
        <translation> length/time unit²</translation>
    </message>
    <message>
        <source>法向</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>切向</source>
        <translation>tangential</translation>
    </message>
    <message>
        <source>速度多边形</source>
        <translation>Velocity polygon</translation>
    </message>
    <message>
        <source>p</source>
        <translation>p</translation>
    </message>
    <message>
        <source>力 1 格 = </source>
        <translation>Force 1 cell = </translation>
    </message>
    <message>
        <source>反力</source>
        <translation>Reactions</translation>
    </message>
    <message>
        <source>惯性力</source>
        <translation>Inertia forces</translation>
    </message>
    <message>
        <source>外载荷</source>
        <translation>Loads</translation>
    </message>
    <message>
        <source>平衡力</source>
        <translation>Balancing</translation>
    </message>
    <message>
        <source>原动件（%1）</source>
        <translation>driving member (%1)</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>受力图：按“完 成”分析机构之后才有当前位置的受力</source>
        <translation>Free-body diagram: the forces at the current position come once the mechanism is analysed with “Finish”</translation>
    </message>
    <message>
        <source>受力图：</source>
        <translation>Free-body diagram: </translation>
    </message>
    <message>
        <source>受力图：在查看状态下按住 Shift 键点击一根杆，选定要画受力图的杆组</source>
        <translation>Free-body diagram: in watch state, Shift+click a bar to choose the group to draw</translation>
    </message>
    <message>
        <source>受力图：%1 属于机架，不在任何杆组中</source>
        <translation>Free-body diagram: %1 belongs to the frame, in no group</translation>
    </message>
    <message>
        <source>选定杆组的受力图</source>
        <translation>Free-body diagram of the chosen group</translation>
    </message>
    <message>
        <source>受力图：运动停在了极限位置或不能装配的位置，此位置没有力分析结果</source>
        <translation>Free-body diagram: the motion stopped at a limit position or one where the mechanism cannot be assembled; there are no forces here</translation>
    </message>
    <message>
        <source>受力图：机构已经修改，按“完 成”重新分析之后才有当前位置的受力</source>
        <translation>Free-body diagram: the mechanism was changed; the forces at the current position come once “Finish” has analysed it again</translation>
    </message>
</context>
<context>
    <name>tavolin::ParameterWindow</name>
    <message>
        <source>缺少参数，你必须输入所有的参数！</source>
        <translation>Values are missing: you must enter all of them.</translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>主动件已达100个，不能再增加主动件！</source>
        <translation>There are already 100 driving members; no more can be added.</translation>
    </message>
</context>
<context>
    <name>tavolin::PointCurveWindow</name>
    <message>
        <source>速度曲线图</source>
        <translation>Velocity curves</translation>
    </message>
    <message>
        <source>加速度曲线图</source>
        <translation>Acceleration curves</translation>
    </message>
    <message>
        <source>X方向速度，Y方向速度:</source>
        <translation>X velocity, Y velocity:</translation>
    </message>
    <message>
        <source>X方向加速度，Y方向加速度:</source>
        <translation>X acceleration, Y acceleration:</translation>
    </message>
    <message>
        <source>X方向运动</source>
        <translation>X component</translation>
    </message>
    <message>
        <source>Y方向运动</source>
        <translation>Y component</translation>
    </message>
    <message>
        <source>合成运动</source>
        <translation>Resultant</translation>
    </message>
    <message>
        <source>位移曲线</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>加速度曲线</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>速度曲线</source>
        <translation>Velocity</translation>
    </message>
    <message>
        <source>方向的速度</source>
        <translation>velocity</translation>
    </message>
    <message>
        <source>总的速度</source>
        <translation>resultant</translation>
    </message>
    <message>
        <source>方向的加速度</source>
        <translation>acceleration</translation>
    </message>
</context>
<context>
    <name>tavolin::PointDialog</name>
    <message>
        <source>参数输入</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>该点的横坐标：</source>
        <translation>X coordinate of the point:</translation>
    </message>
    <message>
        <source> 该点的纵坐标：</source>
        <translation>Y coordinate of the point:</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tavolin::RemarksWindow</name>
    <message>
        <source>当前机构的备注</source>
        <translation>Remarks on this mechanism</translation>
    </message>
    <message>
        <source>清  空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>Got it</translation>
    </message>
    <message>
        <source>备注开始的第一个字符不能为@</source>
        <translation>A remark cannot begin with @.</translation>
    </message>
    <message>
        <source>提醒</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>当前机构无任何备注！</source>
        <translation>This mechanism has no remarks.</translation>
    </message>
</context>
<context>
    <name>tavolin::ScaleDialog</name>
    <message>
        <source>比例缩放</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>左下角坐标：</source>
        <translation>Lower left corner:</translation>
    </message>
    <message>
        <source>右上角坐标：</source>
        <translation>Upper right corner:</translation>
    </message>
    <message>
        <source>X坐标</source>
        <translation>X</translation>
    </message>
    <message>
        <source>Y坐标</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>注意：为了使你的图形在纵横方向的比例一致，横向:纵向=1.8:1较为恰当,为了保证协调，系统会自动调整比例！</source>
        <translation>Note: for the same scale across and up, a width to height ratio of about 1.8:1 suits best; the program adjusts the scale to keep them equal.</translation>
    </message>
    <message>
        <source>确  定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>缺少参数，你必须输入所有的参数！</source>
        <translation>Values are missing: you must enter all of them.</translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>tavolin::SliderDialog</name>
    <message>
        <source>输入滑块信息</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>外伸杆长度</source>
        <translation>Extension length</translation>
    </message>
    <message>
        <source>滑块外伸杆的长度：</source>
        <translation>Length of the extension bar:</translation>
    </message>
    <message>
        <source>滑块相对于参照点的速度：</source>
        <translation>Velocity along the track:</translation>
    </message>
    <message>
        <source>滑块相对于参照点的加速度：</source>
        <translation>Acceleration along the track:</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>非主动件</source>
        <translation>Not driving</translation>
    </message>
    <message>
        <source>主动件</source>
        <translation>Driving</translation>
    </message>
</context>
<context>
    <name>tavolin::StartWindow</name>
    <message>
        <source>        Orvane (一)</source>
        <translation>        Orvane (I)</translation>
    </message>
    <message>
        <source>进 入</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>机构运动学分析</source>
        <translation>Kinematic Analysis of Mechanisms</translation>
    </message>
</context>
<context>
    <name>tavolin::StructureWindow</name>
    <message>
        <source>机构组成</source>
        <translation>Structure of the mechanism</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>杆组类型</source>
        <translation>Group kind</translation>
    </message>
    <message>
        <source>确定的元素</source>
        <translation>Determines</translation>
    </message>
    <message>
        <source>需要的已知元素</source>
        <translation>Needs known</translation>
    </message>
    <message>
        <source>重新分析</source>
        <translation>Analyse again</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>自由度 F = 3n − 2P&lt;sub&gt;L&lt;/sub&gt; − P&lt;sub&gt;H&lt;/sub&gt; = 3×%1 − 2×%2 − %3 = &lt;b&gt;%4&lt;/b&gt;（活动构件 %1 个，转动副 %5 个，移动副 %6 个，高副 %3 个）</source>
        <translation>Degrees of freedom F = 3n − 2P&lt;sub&gt;L&lt;/sub&gt; − P&lt;sub&gt;H&lt;/sub&gt; = 3×%1 − 2×%2 − %3 = &lt;b&gt;%4&lt;/b&gt; (%1 moving links, %5 revolute pairs, %6 prismatic pairs, %3 higher pairs)</translation>
    </message>
    <message>
        <source>原动件 0 个</source>
        <translation>No driving member</translation>
    </message>
    <message>
        <source>原动件 %1 个：%2</source>
        <translation>%1 driving member(s): %2</translation>
    </message>
    <message>
        <source>还没有输入机构。</source>
        <translation>No mechanism has been drawn yet.</translation>
    </message>
    <message>
        <source>%1 由代用主动杆 %2 带动。</source>
        <translation>%1 is driven through the proxy bar %2.</translation>
    </message>
    <message>
        <source>锁定长度的杆：%1</source>
        <translation>Bars of locked length: %1</translation>
    </message>
</context>
<context>
    <name>tavolin::TrackDialog</name>
    <message>
        <source>输入滑道信息</source>
        <translation>Slide track</translation>
    </message>
    <message>
        <source>输入该滑道上一点的位置：</source>
        <translation>Position of a point on the track:</translation>
    </message>
    <message>
        <source>  参考点的横坐标：</source>
        <translation>  Reference point X:</translation>
    </message>
    <message>
        <source>  参考点的纵坐标：</source>
        <translation>  Reference point Y:</translation>
    </message>
    <message>
        <source>输入该滑道的倾角：</source>
        <translation>Inclination of the track:</translation>
    </message>
    <message>
        <source>度</source>
        <translation>°</translation>
    </message>
    <message>
        <source>输入该滑道的长度：</source>
        <translation>Length of the track:</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>tavolin::TrajectoryWindow</name>
    <message>
        <source>X坐标，Y坐标:</source>
        <translation>X, Y:</translation>
    </message>
    <message>
        <source>轨迹图</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>数值解</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>运动轨迹图</source>
        <translation>Path of the point</translation>
    </message>
    <message>
        <source>停止/运动</source>
        <translation>Stop/Run</translation>
    </message>
    <message>
        <source>加粗轨迹</source>
        <translation>Thicker</translation>
    </message>
    <message>
        <source>细化轨迹</source>
        <translation>Thinner</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>速度曲线</source>
        <translation>Velocity</translation>
    </message>
    <message>
        <source>加速度曲线</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>调  整</source>
        <translation>Fit</translation>
    </message>
</context>
</TS>
